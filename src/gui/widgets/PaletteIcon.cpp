// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PaletteIcon.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

using namespace Qt::StringLiterals;

namespace {

// Lightness (0-255) at or below which a stroke counts as dark.
constexpr int DarkStroke = 128;

// The sizes the icons are drawn in (tools/render_icons.sh).
constexpr int BitmapSizes[] = {16, 24, 32, 48, 64};

// An engine that draws by device pixels: pixmap() and paint() ask
// scaledPixmap() for the size and the device's pixel ratio.
class ScaledIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
        return scaledPixmap(Size, Mode, State, 1.0);
    }
    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode,
               QIcon::State State) override {
        const qreal Scale = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
        Painter->drawPixmap(Rect, scaledPixmap(Rect.size(), Mode, State, Scale));
    }
};

// An icon from its PNG files, each read when a size near it is first asked
// for: start-up reads only the sizes it shows.
class BitmapIconEngine : public ScaledIconEngine {
public:
    explicit BitmapIconEngine(const QString& Name) : FName(Name) {
        for (int Size : BitmapSizes)
            if (QFile::exists(File(Size)))
                FSizes.append(Size);
    }

    QIconEngine* clone() const override { return new BitmapIconEngine(FName); }
    QString key() const override { return u"BitmapIconEngine"_s; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> Sizes;
        for (int Size : FSizes)
            Sizes.append(QSize(Size, Size));
        return Sizes;
    }
    QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override {
        const int Side = qMin(Size.width(), Size.height());
        return FSizes.isEmpty() ? QSize() : QSize(Side, Side);
    }

    QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State, qreal Scale) override {
        if (FSizes.isEmpty() || Size.isEmpty())
            return QPixmap();
        // The smallest drawing at least as large as the pixels asked for,
        // else the largest, scaled to them.
        const int Pixels = qRound(qMin(Size.width(), Size.height()) * Scale);
        int Chosen = FSizes.last();
        for (int S : std::as_const(FSizes))
            if (S >= Pixels) {
                Chosen = S;
                break;
            }
        const QString CacheKey =
            u"bitmap-icon:%1:%2:%3:%4"_s.arg(FName).arg(Pixels).arg(int(Mode)).arg(Scale);
        QPixmap Result;
        if (QPixmapCache::find(CacheKey, &Result))
            return Result;
        // Read as PNG by the toolkit's own reader: guessing the format would
        // load and ask every image plugin first.
        QImageReader Reader(File(Chosen), "png");
        Reader.setAutoDetectImageFormat(false);
        QImage Image = Reader.read();
        if (Image.isNull())
            return QPixmap();
        if (Chosen != Pixels)
            Image = Image.scaled(Pixels, Pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        Result = QPixmap::fromImage(Image);
        if (Mode == QIcon::Disabled) {
            QStyleOption Option;
            Option.palette = QGuiApplication::palette();
            Result = QApplication::style()->generatedIconPixmap(Mode, Result, &Option);
        }
        Result.setDevicePixelRatio(Scale);
        QPixmapCache::insert(CacheKey, Result);
        return Result;
    }

private:
    QString File(int Size) const { return u":/icons/png/%1-%2.png"_s.arg(FName).arg(Size); }

    QString FName;
    QList<int> FSizes;
};

class PaletteIconEngine : public ScaledIconEngine {
public:
    explicit PaletteIconEngine(const QString& Name) : FName(Name), FIcon(BitmapIcon(Name)) {}

    QIconEngine* clone() const override { return new PaletteIconEngine(FName); }
    QString key() const override { return u"PaletteIconEngine"_s; }
    QSize actualSize(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
        return FIcon.actualSize(Size, Mode, State);
    }

    QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State,
                         qreal Scale) override {
        const bool Dark =
            IsDarkPalette(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
        const QSize Pixels = Size * Scale;
        const QString CacheKey = u"palette-icon:%1:%2x%3:%4:%5:%6"_s.arg(FName)
                                     .arg(Pixels.width())
                                     .arg(Pixels.height())
                                     .arg(int(Mode))
                                     .arg(int(State))
                                     .arg(Dark ? 1 : 0);
        QPixmap Result;
        if (QPixmapCache::find(CacheKey, &Result))
            return Result;
        Result = FIcon.pixmap(Size, Scale, Mode, State);
        if (Dark && !Result.isNull()) {
            const qreal Ratio = Result.devicePixelRatio();
            Result = QPixmap::fromImage(LightenDarkStrokes(Result.toImage()));
            Result.setDevicePixelRatio(Ratio);
        }
        QPixmapCache::insert(CacheKey, Result);
        return Result;
    }

private:
    QString FName;
    QIcon FIcon;
};

} // namespace

QIcon BitmapIcon(const QString& Name) {
    return QIcon(new BitmapIconEngine(Name));
}

bool IsDarkPalette(const QColor& Window) {
    return Window.lightness() < 128;
}

QImage LightenDarkStrokes(const QImage& Image) {
    QImage Out = Image.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < Out.height(); ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Out.constScanLine(Y));
        for (int X = 0; X < Out.width(); ++X)
            if (qAlpha(Line[X]) > 32 && QColor::fromRgba(Line[X]).lightness() > DarkStroke)
                return Image; // parts of its own that show on a dark ground
    }
    for (int Y = 0; Y < Out.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Out.scanLine(Y));
        for (int X = 0; X < Out.width(); ++X) {
            if (qAlpha(Line[X]) == 0)
                continue;
            // Premultiplied edges are taken back to their colour first.
            QColor C = QColor::fromRgba(Line[X]);
            float H, S, L, A;
            C.getHslF(&H, &S, &L, &A);
            C.setHslF(H, S, 1.0f - L, A);
            Line[X] = C.rgba();
        }
    }
    return Out;
}

QIcon PaletteIcon(const QString& Name) {
    return QIcon(new PaletteIconEngine(Name));
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Replaces three standard icons with glyphs drawn as vector paths and leaves the others to the
// proxied style. standardIcon picks a Glyph and wraps it in an icon engine; painting goes through
// paint, either directly or by way of pixmap. The palette is read at each paint, so a changed
// palette shows the next time an icon is drawn.
enum class Glyph { ChevronsRight, ChevronsDown, Cross };

// A glyph drawn in the palette's text colour at whatever size is asked.
class GlyphIconEngine : public QIconEngine {
public:
    explicit GlyphIconEngine(Glyph G) : FGlyph(G) {}

    // The glyph is the engine's whole state, so a copy needs nothing else.
    QIconEngine* clone() const override { return new GlyphIconEngine(FGlyph); }
    QString key() const override { return u"GlyphIconEngine"_s; }

    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State) override {
        const QPalette Pal = QApplication::palette();
        // Only Disabled has its own colour; the other modes share the active one.
        const QColor Ink = Pal.color(
            Mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        const qreal S = qMin(Rect.width(), Rect.height());
        // The largest centred square: a 30 by 20 area gives a side of 20, starting 5 to the right.
        const QRectF Box(Rect.x() + (Rect.width() - S) / 2, Rect.y() + (Rect.height() - S) / 2, S,
                         S);
        Painter->save();
        Painter->setRenderHint(QPainter::Antialiasing);
        // A tenth of the side, but at least 1.2: side 16 gives 1.6, side 10 gives 1.2.
        QPen Pen(Ink, qMax<qreal>(1.2, S / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        Painter->setPen(Pen);
        Painter->setBrush(Qt::NoBrush);
        const auto At = [&Box](qreal X, qreal Y) {
            return QPointF(Box.x() + X * Box.width(), Box.y() + Y * Box.height());
        };
        QPainterPath Path;
        switch (FGlyph) {
        case Glyph::ChevronsRight:
            // Tips fall at 0.48 and 0.72, so the pair spans 0.28 to 0.72, centred in the box.
            for (qreal X : {0.28, 0.52}) {
                Path.moveTo(At(X, 0.3));
                Path.lineTo(At(X + 0.2, 0.5));
                Path.lineTo(At(X, 0.7));
            }
            break;
        case Glyph::ChevronsDown:
            for (qreal Y : {0.28, 0.52}) {
                Path.moveTo(At(0.3, Y));
                Path.lineTo(At(0.5, Y + 0.2));
                Path.lineTo(At(0.7, Y));
            }
            break;
        case Glyph::Cross: {
            // A light disc with a cross, as clear buttons are usually drawn.
            QColor Disc = Ink;
            Disc.setAlphaF(0.45f);
            Painter->setPen(Qt::NoPen);
            Painter->setBrush(Disc);
            Painter->drawEllipse(QRectF(At(0.15, 0.15), At(0.85, 0.85)));
            // The cross takes the Base colour to stand out from the disc, and keeps the pen's
            // width.
            Pen.setColor(Pal.color(QPalette::Active, QPalette::Base));
            Painter->setPen(Pen);
            Path.moveTo(At(0.36, 0.36));
            Path.lineTo(At(0.64, 0.64));
            Path.moveTo(At(0.64, 0.36));
            Path.lineTo(At(0.36, 0.64));
            break;
        }
        }
        Painter->drawPath(Path);
        Painter->restore();
    }

    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
        QPixmap Pixmap(Size);
        // A new pixmap's contents are undefined until filled.
        Pixmap.fill(Qt::transparent);
        QPainter P(&Pixmap);
        paint(&P, QRect(QPoint(), Size), Mode, State);
        return Pixmap;
    }

private:
    Glyph FGlyph;
};

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap Which, const QStyleOption* Option,
                                 const QWidget* Widget) const {
    switch (Which) {
    case SP_ToolBarHorizontalExtensionButton:
        // QIcon takes ownership of the engine.
        return QIcon(new GlyphIconEngine(Glyph::ChevronsRight));
    case SP_ToolBarVerticalExtensionButton:
        return QIcon(new GlyphIconEngine(Glyph::ChevronsDown));
    case SP_LineEditClearButton:
        return QIcon(new GlyphIconEngine(Glyph::Cross));
    default:
        return QProxyStyle::standardIcon(Which, Option, Widget);
    }
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DesktopOpen.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/MessageSink.h"
#include "base/Translation.h"

// Hands files and addresses to the desktop's own programs, with the checks made beforehand. Typed
// text goes through OpenWebAddress, which lets WebAddressToOpen turn it into a URL or an invalid
// one, and passes only a valid result to OpenOnDesktop. ShellOpen takes the separate path for
// local files and reports failure only through its result, while the other two also warn the user.
bool ShellOpen(const QString& FileName) {
    if (FileName.isEmpty())
        return false;
    const QFileInfo Info(FileName);
    if (!Info.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Info.absoluteFilePath()));
}

QUrl WebAddressToOpen(const QString& Text) {
    const QString Address = Text.trimmed();
    if (Address.isEmpty())
        return {};
    // "name:" at the start is a scheme unless a port number follows it, as in
    // "example.org:8080/page".
    static const QRegularExpression SchemeRx(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    static const QRegularExpression HostPortRx(
        QStringLiteral("^[A-Za-z0-9.\\-]+:[0-9]+(?:[/?#]|$)"));
    const bool HasScheme =
        SchemeRx.match(Address).hasMatch() && !HostPortRx.match(Address).hasMatch();
    const QUrl Url(HasScheme ? Address : QLatin1String("https://") + Address, QUrl::TolerantMode);
    const QString Scheme = Url.scheme().toLower();
    // The host test also turns down a bare "https:", which has an accepted scheme but leads
    // nowhere.
    if (!Url.isValid() || Url.host().isEmpty() ||
        (Scheme != QLatin1String("http") && Scheme != QLatin1String("https") &&
         Scheme != QLatin1String("ftp")))
        return {};
    return Url;
}

bool OpenWebAddress(const QString& Text) {
    const QUrl Url = WebAddressToOpen(Text);
    // A default-built QUrl is invalid, which is how a refusal arrives here.
    if (!Url.isValid()) {
        MessWarning(
            FormatS(tr_("Only web addresses (http, https, ftp) can be opened:\r\n%s"), {Text}));
        return false;
    }
    return OpenOnDesktop(Url);
}

bool OpenOnDesktop(const QUrl& Url) {
    if (QDesktopServices::openUrl(Url))
        return true;
    MessWarning(FormatS(tr_("The desktop has no program to open %s"),
                        {Url.isLocalFile() ? Url.toLocalFile() : Url.toString()}));
    return false;
}

void AddEllipsis(QAction* Item) {
    // Each call appends again, so call it once per caption.
    if (Item)
        Item->setText(Item->text() + QLatin1String("..."));
}

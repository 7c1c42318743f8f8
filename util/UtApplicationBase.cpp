/*
 * Supplies what the application classes share: the texts of the About entry, the icon, the default
 * font and the check of the run-time Qt library. getText() builds its texts on each call from the
 * stored name and freshly translated templates, so a change of name or language shows at the next
 * call. For the check, checkCorrectQtLibrary() passes the two versions to checkQtLibrary(), which
 * lets isCompatibleQtVersion() decide and warns on a mismatch.
 */
#include "UtApplicationBase.h"

#include "UtDialogs.h"
#include "UtKontainer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVersionNumber>

// Resources of a static library are registered by hand, outside any namespace.
static void initUtilImages()
{
    // The initializer of a static local runs once, on the first call, however often an icon is
    // requested.
    static const bool done = [] {
        Q_INIT_RESOURCE(utimages);
        return true;
    }();
    (void)done;
}

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation. tr() looks it up later and must use the
// same context, "QObject", to find it.
const char *const aboutMenu = QT_TRANSLATE_NOOP("QObject", "About...");
const char *const aboutTip = QT_TRANSLATE_NOOP("QObject", "View information about %1.");
const char *const aboutCaption = QT_TRANSLATE_NOOP("QObject", "About %1");
const char *const badVersionCaption = QT_TRANSLATE_NOOP("QObject", "Bad version of QT library.");
const char *const badVersionText = QT_TRANSLATE_NOOP(
    "QObject",
    "<nobr>The application has been executed with QT Library %1,<br>but the version %2 is "
    "required to run it correctly.<br><br><b>The application may behave incorrectly or even "
    "crash!</b></nobr>");

QString tr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

QString applicationName()
{
    const QString name = kont()->loadString(QLatin1String(utKontAppName));
    // Turns a null name into an empty one, as a null text from getText() means that the type has
    // no text.
    return name.isNull() ? QStringLiteral("") : name;
}

} // namespace

QString UtApplicationBase::getText(TextType type) const
{
    switch (type) {
    case TextApplicationName:
    case TextAboutHeading:
        return applicationName();
    case TextAboutMenu:
        return tr(aboutMenu);
    case TextAboutTip:
        return tr(aboutTip).arg(applicationName());
    case TextAboutCaption:
        return tr(aboutCaption).arg(applicationName());
    default:
        return QString();
    }
}

QPixmap UtApplicationBase::getIcon(IconType type) const
{
    if (type != IconApplication)
        return QPixmap();
    // Must come before the pixmap is loaded, as its path leads into this resource.
    initUtilImages();
    return QPixmap(QStringLiteral(":/images/f_vardoapp.png"));
}

bool UtApplicationBase::isCompatibleQtVersion(const QString &runtimeVersion,
                                              const QString &builtVersion)
{
    const QVersionNumber runtime = QVersionNumber::fromString(runtimeVersion);
    const QVersionNumber built = QVersionNumber::fromString(builtVersion);
    // A text without both major and minor number, such as "6", counts as unsuitable.
    if (runtime.segmentCount() < 2 || built.segmentCount() < 2)
        return false;
    // Built with 6.4, a run-time 6.4 or 6.7 passes, while 6.3 and 7.0 do not; the patch number is
    // not compared.
    return runtime.majorVersion() == built.majorVersion()
        && runtime.minorVersion() >= built.minorVersion();
}

bool UtApplicationBase::checkQtLibrary(const QString &runtimeVersion,
                                       const QString &builtVersion) const
{
    if (isCompatibleQtVersion(runtimeVersion, builtVersion))
        return true;
    UtDialogs::warning(nullptr, tr(badVersionCaption),
                       tr(badVersionText).arg(runtimeVersion, builtVersion));
    return false;
}

bool UtApplicationBase::checkCorrectQtLibrary() const
{
    // qVersion() names the library loaded now, QT_VERSION_STR the one compiled against.
    return checkQtLibrary(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR));
}

QFont UtApplicationBase::defaultGuiFont()
{
    return QGuiApplication::font();
}

QFont UtApplicationBase::fontFromDescription(const QString &description)
{
    QFont font;
    if (description.isEmpty() || !font.fromString(description))
        return defaultGuiFont();
    return font;
}

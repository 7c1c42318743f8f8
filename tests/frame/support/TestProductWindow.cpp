/*
 * Defines a small main tree and makes the matching window when one is asked for by its id.
 * Pictures are plain coloured blocks, so a test can tell them apart by colour and size. Windows
 * are recorded as guarded pointers, which turn null once a window is deleted, so a test can check
 * both the order of creation and the lifetime.
 */
#include "TestProductWindow.h"

#include "AdminSimFixture.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "TestInfoForm.h"
#include "TestListForm.h"
#include "TestLogWindow.h"
#include "TestSettingsForm.h"
#include "TestTabWindow.h"
#include "tinydb_defs.h"

#include <QPainter>

namespace {

QPixmap block(const QColor &colour, int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

FIconSet icons(const QColor &colour)
{
    return FIconSet(block(colour, 16, 16), block(colour.lighter(), 16, 16), block(colour, 32, 32));
}

} // namespace

TestProductWindow::TestProductWindow(QWidget *parent)
    : FWindow(parent)
{
}

QPixmap TestProductWindow::defaultBanner()
{
    return block(Qt::magenta, 55, 48);
}

QPixmap TestProductWindow::getIcon(IconType type)
{
    return type == IconBanner ? defaultBanner() : FWindow::getIcon(type);
}

void TestProductWindow::defineMainTree()
{
    FMainTree *tree = mainTree();
    const QPixmap banner = FMainTreeItem::createTopIcon(block(Qt::blue, 32, 32));
    tree->beginDefinition();
    tree->defineInfoWindow(InfoWindowId, QStringLiteral("Info"), QStringLiteral("About the server."),
                           true, icons(Qt::gray), banner);
    tree->defineFolderBegin(ListsFolder, QStringLiteral("Lists"), QString(), true);
    // The empty literal is an empty but not null string, unlike the QString() given for the other
    // items. rulesBanner is read here, so a test must set it before the tree is defined.
    tree->defineWindow(Rules, QStringLiteral("Rules"), QStringLiteral(""), true, icons(Qt::green),
                       rulesBanner ? banner : QPixmap());
    tree->defineFolderEnd();
    tree->defineFolderBegin(SettingsFolder, QStringLiteral("Settings"), QString(), true);
    tree->defineWindow(Options, QStringLiteral("Options"), QString(), true, icons(Qt::red), QPixmap());
    // advancedName is static and shared by all instances; a changed text counts from the next
    // definition on.
    tree->defineWindow(Advanced, advancedName, QString(), true, icons(Qt::cyan),
                       banner);
    tree->defineWindow(Broken, QStringLiteral("Broken"), QString(), true, icons(Qt::black), banner);
    tree->defineFolderEnd();
    tree->endDefinition();
}

QWidget *TestProductWindow::createInfoWnd(QWidget *parent)
{
    return new TestInfoForm(parent);
}

QWidget *TestProductWindow::createWnd(int id, QWidget *parent)
{
    VForm *form = nullptr;
    switch (id) {
    // An override of createInfoWnd() may return a widget that is no VForm. Such a widget is
    // recorded and returned without initView().
    case InfoWindowId: {
        QWidget *window = createInfoWnd(parent);
        form = qobject_cast<VForm *>(window);
        if (!form) {
            createdIds << id;
            created << window;
            return window;
        }
        break;
    }
    case Rules: form = new TestListForm(parent); break;
    case Options: form = new TestSettingsForm(parent); break;
    case Advanced: form = new TestTabWindow(parent); break;
    // Broken ends here, before the recording, so a request for it leaves no entry in createdIds.
    default: return nullptr;
    }
    // Both lists grow together, so the same index gives an id and its window. This happens before
    // initView(), so the entry is already there while the view is set up.
    createdIds << id;
    created << form;
    form->initView(true, id);
    return form;
}

QWidget *TestProductWindow::createLogWnd(QWidget *parent, const QString &log) const
{
    // The method is const, hence the mutable lists.
    createdLogs << log;
    auto *window = new TestLogWindow(parent, log);
    createdLogWindows << window;
    return window;
}

bool TestProductWindow::addTables(AdminSimFixture &server)
{
    SimTable rules;
    rules.name = QLatin1String(TestListForm::tableName);
    rules.columns = {AdminSimFixture::column("Name", TinyDBString, true),
                     AdminSimFixture::column("Description", TinyDBString)};
    rules.initialRows = {{{QStringLiteral("Name"), QStringLiteral("first")},
                          {QStringLiteral("Description"), QStringLiteral("the first rule")}}};
    return server.addTable(rules);
}

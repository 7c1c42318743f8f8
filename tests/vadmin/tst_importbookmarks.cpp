// The import dialog of the old bookmark store: the tree built from the
// reader's tables, ticking, importing through the bookmark view, names and
// fields that must not become files, products without bookmark files, and
// the main window's command end to end.

#include "TestMain.h"

#include "Bookmarks.h"
#include "DlgImportBookmarks.h"
#include "ImportItem.h"
#include "OldBookmarks.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VPushButton.h"
#include "importbookmarks_fakeview.h"
#include "oldbookmarks_writer.h"

#include <QDirIterator>
#include <QTreeWidget>

#include <functional>
#include <utility>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_importbookmarks {

namespace {

// One line per row, indented by depth: the name, "[ ]" or "[x]" for a row
// with a check box, and the product column of bookmark rows.
void dumpRow(const QTreeWidgetItem* row, int depth, QStringList& out)
{
    QString line = QString(depth * 2, u' ') + row->text(0);
    // checkState() gives Unchecked for a row without a check box as well, so the raw data is asked
    // first. That alone tells a missing box from an empty one.
    if (row->data(0, Qt::CheckStateRole).isValid())
        line += row->checkState(0) == Qt::Checked ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
    if (row->type() == ImportItem::Type)
        line += QStringLiteral(" (%1)").arg(row->text(1));
    out << line;
    for (int i = 0; i < row->childCount(); ++i)
        dumpRow(row->child(i), depth + 1, out);
}

// Walks the items and not what the view shows, so rows in collapsed folders are listed too. No
// newline follows the last line, which the expected texts rely on.
QString dumpTree(const QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        dumpRow(tree->topLevelItem(i), 0, out);
    return out.join(u'\n');
}

// The reader keys an item by its negative number: item 4 is m_items.find(-4). Parent 0 is the
// menu, 1 the toolbar, and others are folder numbers. Fields appended behind the result belong to
// this item until the next record starts. Product 2, the default, is one that can be imported.
QByteArray item(int number, int parent, const QByteArray& name, int app = 2)
{
    return oldstore::plain({"item:" + QByteArray::number(number), "parent:" + QByteArray::number(parent),
                            "application:" + QByteArray::number(app), "name:" + name});
}

// The tree skips folder numbers up to 10, so folders that are to be seen start at 11.
QByteArray folder(int number, int parent, const QByteArray& name)
{
    return oldstore::plain(
        {"folder:" + QByteArray::number(number), "parent:" + QByteArray::number(parent), "name:" + name});
}

// Every path below the folder, hidden ones included, relative to it.
QStringList tree(const QString& dir)
{
    QStringList out;
    // Without the hidden entries, a file written under a name with a leading dot would go
    // unnoticed.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    // The iterator promises no order, so the paths are sorted to compare with a fixed list.
    out.sort();
    return out;
}

} // namespace

// Most tests write an old store, load it, fill a dialog and compare the tree, the fake view's log
// and the files in m_folder. No dialog waits for a user, because m_hook answers in their place. A
// test therefore sets m_passwords, m_modal or the view's m_replace before the step that needs the
// answer.
class TestImportBookmarks : public QObject
{
    Q_OBJECT

    QString m_folder;
    QList<UtDialogRequest> m_boxes;
    QStringList m_passwords;
    // Answers the next modal dialog run through the seam (the dialog is
    // shown; the function drives it).
    std::function<void(QDialog*)> m_modal;
    std::unique_ptr<UtDialogHookScope> m_hook;
    std::unique_ptr<FakeBookView> m_view;

    // Writes the bytes as the old store and reads them back through OldBookmarks. The result is
    // null if either step fails, so the tests check it before use. They also declare the store
    // ahead of the dialog, so that it outlives the dialog filled from it.
    std::unique_ptr<OldBookmarks> load(const QByteArray& content)
    {
        if (!oldstore::write(content))
            return {};
        auto store = std::make_unique<OldBookmarks>(nullptr, "ISO-8859-1");
        if (!store->loadBookmarks())
            return {};
        return store;
    }

private slots:
    void init();
    void cleanup();

    void treeShape_data();
    void treeShape();
    void selectReachesClosedFolders();
    void importInTreeOrder();
    void nothingTickedImportsNothing();
    void cancelImportsNothing();
    void duplicateAsksReplace_data();
    void duplicateAsksReplace();
    void unsafeItemsWriteNothing();
    void productsWithoutSuffix_data();
    void productsWithoutSuffix();
    void passwordNotSaved();
    void noViewImportsNothing();
    void mainWindowCommand();
};

// Bookmarks keeps its folder and dictionary in static members that outlive a test. Both are set
// anew here and the folder is emptied, or a bookmark from an earlier test could turn up as a
// duplicate.
void TestImportBookmarks::init()
{
    m_folder = vardoTestHome() + QStringLiteral("/.vardo/admin");
    QDir(m_folder).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
    kont()->m_registryRoot = QStringLiteral("/AdminExe");
    kont()->save(QStringLiteral("bookmarkDirPath"), m_folder);
    Bookmarks::m_directory = m_folder;
    Bookmarks::m_dictBook.clear();
    m_boxes.clear();
    m_passwords.clear();
    oldstore::remove();
    m_modal = nullptr;
    // Message boxes are recorded and answered with Ok, and a modal dialog is handed to m_modal.
    // Other requests count as password prompts and get the next queued password; with an empty
    // queue the default answer goes back.
    m_hook = std::make_unique<UtDialogHookScope>([this](const UtDialogRequest& r) {
        UtDialogAnswer a;
        if (r.kind == UtDialogRequest::Message) {
            m_boxes.append(r);
            a.button = QMessageBox::Ok;
            return a;
        }
        if (r.kind == UtDialogRequest::Modal) {
            // exchange() empties m_modal before the function runs, so it serves one dialog and is
            // not started again by a second one opened meanwhile.
            if (const auto modal = std::exchange(m_modal, nullptr))
                modal(r.dialog);
            // Read after the function has run, since the buttons it clicks set the result.
            a.result = r.dialog->result();
            return a;
        }
        if (!m_passwords.isEmpty()) {
            a.text = m_passwords.takeFirst();
            a.accepted = true;
        }
        return a;
    });
    m_view = std::make_unique<FakeBookView>();
}

void TestImportBookmarks::cleanup()
{
    // The view goes first, in reverse order of creation, so the hook still stands while the view
    // is taken down.
    m_view.reset();
    m_hook.reset();
    oldstore::remove();
    Bookmarks::m_dictBook.clear();
}

// Each row gives a store and the tree it must produce. In the interleaved row, F comes after B of
// the other branch and so goes ahead of A, and C follows F. D comes after C and goes ahead of B.
// The menu therefore reads F, C, A and the toolbar D, B, while the first row, with the branches
// one after the other, keeps the store's order.
void TestImportBookmarks::treeShape_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("items under the two top rows, folder with parent 0 under the menu")
        << item(1, 0, "A") + folder(11, 0, "F") + item(3, 0, "C") + item(2, 1, "B") + item(4, 1, "D")
        << "Bookmarks menu\n"
           "  A [ ] (Vardo Postbay)\n"
           "  F\n"
           "  C [ ] (Vardo Postbay)\n"
           "Bookmarks toolbar\n"
           "  B [ ] (Vardo Postbay)\n"
           "  D [ ] (Vardo Postbay)";
    // The placement rule: a row whose reference row lies under another
    // parent becomes the first row of its own parent.
    QTest::newRow("interleaved top branches: each switch puts the row first")
        << item(1, 0, "A") + item(2, 1, "B") + folder(11, 0, "F") + item(3, 0, "C") + item(4, 1, "D")
        << "Bookmarks menu\n"
           "  F\n"
           "  C [ ] (Vardo Postbay)\n"
           "  A [ ] (Vardo Postbay)\n"
           "Bookmarks toolbar\n"
           "  D [ ] (Vardo Postbay)\n"
           "  B [ ] (Vardo Postbay)";
    // Coming back up from a subfolder is no switch of branch: four is listed after the items of
    // Branch, yet it stands below Branch and does not become the first row of Servers.
    QTest::newRow("nested folders keep the store's order")
        << folder(11, 0, "Servers") + item(1, 11, "one") + folder(12, 11, "Branch") + item(2, 12, "two")
               + item(3, 12, "three") + item(4, 11, "four")
        << "Bookmarks menu\n"
           "  Servers\n"
           "    one [ ] (Vardo Postbay)\n"
           "    Branch\n"
           "      two [ ] (Vardo Postbay)\n"
           "      three [ ] (Vardo Postbay)\n"
           "    four [ ] (Vardo Postbay)\n"
           "Bookmarks toolbar";
    // Parent 1 means the toolbar for items only; a folder with that parent goes under the menu and
    // takes its items along. Parent 99 matches no folder, so the orphan is kept under the menu and
    // not lost.
    QTest::newRow("folder under the toolbar and unknown parents go under the menu")
        << folder(11, 1, "Bar") + item(1, 11, "in bar") + item(2, 99, "orphan")
        << "Bookmarks menu\n"
           "  Bar\n"
           "    in bar [ ] (Vardo Postbay)\n"
           "  orphan [ ] (Vardo Postbay)\n"
           "Bookmarks toolbar";
    // The tree is built in one pass. When early is placed, folder 11 has no row yet, so it goes
    // under the menu and is not moved later; after finds the folder in place.
    QTest::newRow("folder listed after its own items")
        << item(1, 11, "early") + folder(11, 0, "Late") + item(2, 11, "after")
        << "Bookmarks menu\n"
           "  early [ ] (Vardo Postbay)\n"
           "  Late\n"
           "    after [ ] (Vardo Postbay)\n"
           "Bookmarks toolbar";
    // Item 0 falls into the skipped range because its negative is 0 too, while item 1 has key -1
    // and is shown. Its folder 5 got no row, so it goes under the menu like an item with an
    // unknown parent.
    QTest::newRow("keys 0 to 10 are skipped")
        << folder(5, 0, "Reserved") + folder(10, 0, "Ten") + item(0, 0, "Zero") + item(1, 5, "kept")
        << "Bookmarks menu\n"
           "  kept [ ] (Vardo Postbay)\n"
           "Bookmarks toolbar";
    // B was placed between the two items of A, so a2 no longer follows a1 and goes to the top of
    // A.
    QTest::newRow("a folder's row listed apart becomes its first row")
        << folder(11, 0, "A") + item(1, 11, "a1") + folder(12, 0, "B") + item(2, 11, "a2")
        << "Bookmarks menu\n"
           "  A\n"
           "    a2 [ ] (Vardo Postbay)\n"
           "    a1 [ ] (Vardo Postbay)\n"
           "  B\n"
           "Bookmarks toolbar";
}

void TestImportBookmarks::treeShape()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    auto store = load(content);
    QVERIFY(store);
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    QCOMPARE(dumpTree(dialog.m_list), expected);
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgBookmarkImport"));
    // Sorting would override the row order that this test compares.
    QVERIFY(!dialog.m_list->isSortingEnabled());
    QVERIFY(dialog.m_list->rootIsDecorated());
    for (QTreeWidgetItemIterator it(dialog.m_list); *it; ++it) {
        if ((*it)->type() == ImportItem::Type)
            continue;
        QVERIFY2((*it)->isExpanded(), qPrintable((*it)->text(0)));
        QVERIFY(!(*it)->icon(0).isNull());
    }
    // Every record the tree shows knows its row.
    for (int key : std::as_const(store->m_order)) {
        // Folder records, whose keys are not negative, are left out, and so are items that have no
        // row.
        if (key < 0 && store->m_items.find(key)->treeItem)
            QCOMPARE(store->m_items.find(key)->treeItem->text(0), store->m_items.find(key)->name);
    }
}

void TestImportBookmarks::selectReachesClosedFolders()
{
    // Product 0 gives the item unknown a row without a check box, and selecting all must not add
    // one.
    auto store = load(item(2, 1, "top") + folder(11, 0, "F") + folder(12, 11, "G") + item(1, 12, "deep")
                      + item(3, 12, "unknown", 0));
    QVERIFY(store);
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    // A selection that followed just the visible rows would miss deep from here on.
    dialog.m_list->collapseAll();
    dialog.m_btnSelectAll->click();
    QCOMPARE(dumpTree(dialog.m_list), QStringLiteral("Bookmarks menu\n"
                                                     "  F\n"
                                                     "    G\n"
                                                     "      deep [x] (Vardo Postbay)\n"
                                                     "      unknown ()\n"
                                                     "Bookmarks toolbar\n"
                                                     "  top [x] (Vardo Postbay)"));
    dialog.m_btnSelectNone->click();
    QCOMPARE(dumpTree(dialog.m_list), QStringLiteral("Bookmarks menu\n"
                                                     "  F\n"
                                                     "    G\n"
                                                     "      deep [ ] (Vardo Postbay)\n"
                                                     "      unknown ()\n"
                                                     "Bookmarks toolbar\n"
                                                     "  top [ ] (Vardo Postbay)"));
}

void TestImportBookmarks::importInTreeOrder()
{
    // The store lists the toolbar item first, but the menu stands above the toolbar in the tree.
    // In folder and Menu one must therefore be inserted before Toolbar one.
    auto store = load(item(1, 1, "Toolbar one") + folder(11, 0, "F") + item(2, 11, "In folder")
                      + item(3, 0, "Menu one") + item(4, 0, "Unticked"));
    QVERIFY(store);
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    dialog.slotSelectAll();
    // Has to come after slotSelectAll(), which would tick the row again.
    store->m_items.find(-4)->treeItem->setCheckState(0, Qt::Unchecked);
    dialog.m_btnImport->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // A bookmark's key is the product in two digits followed by the name, so product 2 and In
    // folder give 02In folder.
    QCOMPARE(m_view->m_log, QStringList({"insert 02In folder", "insert 02Menu one", "insert 02Toolbar one"}));
    // The files lie side by side in m_folder; folder F is not carried over.
    QCOMPARE(tree(m_folder), QStringList({"In folder.bvpb", "Menu one.bvpb", "Toolbar one.bvpb"}));
    QVERIFY(m_boxes.isEmpty());
}

// Importing without a tick still closes the dialog as accepted, and no message is shown.
void TestImportBookmarks::nothingTickedImportsNothing()
{
    auto store = load(item(1, 0, "A") + item(2, 1, "B"));
    QVERIFY(store);
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    dialog.m_btnImport->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_view->m_log.isEmpty());
    QVERIFY(tree(m_folder).isEmpty());
    QVERIFY(m_boxes.isEmpty());
}

void TestImportBookmarks::cancelImportsNothing()
{
    auto store = load(item(1, 0, "A"));
    QVERIFY(store);
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    // The tick matters: without it the empty log would not show that cancelling drops a selection.
    dialog.slotSelectAll();
    dialog.m_btnCancel->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(m_view->m_log.isEmpty());
    QVERIFY(tree(m_folder).isEmpty());
}

void TestImportBookmarks::duplicateAsksReplace_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("host");
    QTest::newRow("replace") << true << "second.example";
    QTest::newRow("decline skips that one only") << false << "first.example";
}

void TestImportBookmarks::duplicateAsksReplace()
{
    QFETCH(bool, replace);
    QFETCH(QString, host);
    // Same and SAME differ in letter case alone and still count as one bookmark. The lookup by
    // 02same further down finds either of them for that reason.
    auto store = load(item(1, 0, "Same") + oldstore::plain({"host:first.example"}) + item(2, 0, "SAME")
                      + oldstore::plain({"host:second.example"}) + item(3, 0, "Other"));
    QVERIFY(store);
    m_view->m_replace = replace;
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    dialog.slotSelectAll();
    dialog.accept();
    // The question names the bookmark that is already there, not the incoming SAME.
    QCOMPARE(m_view->m_replaceQuestions, QStringList({"Same"}));
    // The log has three entries whichever answer is given, so declining does not end the import
    // before Other.
    QCOMPARE(m_view->m_log.size(), 3);
    const Bookmark* b = Bookmarks::m_dictBook.find(QStringLiteral("02same"));
    QVERIFY(b);
    QCOMPARE(b->m_host, host);
    // Replacing exchanges the file as well: SAME.bvpb comes and Same.bvpb goes, so the bookmark
    // does not end up in two files.
    QCOMPARE(tree(m_folder), QStringList({"Other.bvpb", replace ? "SAME.bvpb" : "Same.bvpb"}));
}

void TestImportBookmarks::unsafeItemsWriteNothing()
{
    const QStringList before = tree(vardoTestHome());
    // Items 1 to 6 have names that cannot be file names; 7 to 10 have a CR, LF or NUL in a value.
    // From .vardo/admin the path ../../x leads up to the test home, so the listings cover the
    // whole home and not just m_folder. The NUL needs the explicit length 16, since a plain C
    // string would end after ad.
    auto store = load(item(1, 0, "../../x") + item(2, 0, "a/b") + item(3, 0, ".hidden")
                      + item(4, 0, "ctl\x01name") + item(5, 0, "back\\slash") + item(6, 0, "star*")
                      + item(7, 0, "Host CR") + oldstore::plain({"host:evil\rpassword:1 x"})
                      + item(8, 0, "User NUL") + QByteArray("username:ad\0min\n", 16)
                      + item(9, 0, "Password LF") + oldstore::plain({oldstore::passwordLine('1', "pw\nappId:3")})
                      + item(10, 0, "<b>tag</b>") + oldstore::plain({oldstore::passwordLine('1', "p\r")})
                      + item(11, 0, "Good"));
    QVERIFY(store);
    // Taken after load(), so that the store written there does not count as a file added by the
    // import.
    const QStringList withStore = tree(vardoTestHome());
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    dialog.slotSelectAll();
    dialog.accept();

    QCOMPARE(m_view->m_log, QStringList({"insert 02Good"}));
    QStringList added = tree(vardoTestHome());
    for (const QString& p : withStore)
        added.removeOne(p);
    QCOMPARE(added, QStringList({".vardo/admin/Good.bvpb"}));
    QVERIFY(!before.contains(QStringLiteral(".admin.bkm")));

    // The ten refusals share one box, which lists them in tree order, and they do not keep Good
    // from being imported.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Bookmark Import"));
    const QString name = QStringLiteral("the name cannot be a bookmark file name");
    const QString lineBreak = QStringLiteral("contains a line break or NUL");
    // Names are escaped so that their tags show as text, and the control character is spelled out.
    // The name with tags also contains a slash, which is refused in a/b; as the line break is
    // reported here, that reason takes precedence.
    QCOMPARE(m_boxes[0].text, QStringLiteral("<nobr>These bookmarks were not imported:</nobr><br>"
                                             "<nobr>../../x: %1</nobr><br>"
                                             "<nobr>a/b: %1</nobr><br>"
                                             "<nobr>.hidden: %1</nobr><br>"
                                             "<nobr>ctl\\x01name: %1</nobr><br>"
                                             "<nobr>back\\slash: %1</nobr><br>"
                                             "<nobr>star*: %1</nobr><br>"
                                             "<nobr>Host CR: %2</nobr><br>"
                                             "<nobr>User NUL: %2</nobr><br>"
                                             "<nobr>Password LF: %2</nobr><br>"
                                             "<nobr>&lt;b&gt;tag&lt;/b&gt;: %2</nobr>")
                                  .arg(name, lineBreak));
}

// Products 0 and -3 leave the column empty, while 1 and 3 show a text. None of the four can be
// imported.
void TestImportBookmarks::productsWithoutSuffix_data()
{
    QTest::addColumn<int>("app");
    QTest::addColumn<QString>("productColumn");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("-3") << -3 << "";
    QTest::newRow("1, the default") << 1 << "Unknown application";
    QTest::newRow("3, no product row") << 3 << "Unknown application";
}

void TestImportBookmarks::productsWithoutSuffix()
{
    QFETCH(int, app);
    QFETCH(QString, productColumn);
    auto store = load(item(1, 0, "Odd", app) + item(2, 0, "Fine"));
    QVERIFY(store);
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    dialog.slotSelectAll();
    QTreeWidgetItem* row = store->m_items.find(-1)->treeItem;
    QCOMPARE(row->text(1), productColumn);
    // Even after slotSelectAll() the row has no check state at all, which is more than being
    // unticked: the user has no box to tick either.
    QVERIFY(!row->data(0, Qt::CheckStateRole).isValid());
    QVERIFY(!(row->flags() & Qt::ItemIsUserCheckable));
    dialog.accept();
    QCOMPARE(m_view->m_log, QStringList({"insert 02Fine"}));
    QCOMPARE(tree(m_folder), QStringList({"Fine.bvpb"}));
}

void TestImportBookmarks::passwordNotSaved()
{
    // The first argument of passwordLine() tells whether the password is to be kept. The record
    // with 0 still carries the password text, and the import must drop it.
    auto store = load(item(1, 0, "Kept") + oldstore::plain({oldstore::passwordLine('1', "s3cret"), "username:u"})
                      + item(2, 0, "Dropped") + oldstore::plain({oldstore::passwordLine('0', "s3cret")}));
    QVERIFY(store);
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    dialog.slotSelectAll();
    dialog.accept();
    const Bookmark* kept = Bookmarks::m_dictBook.find(QStringLiteral("02Kept"));
    const Bookmark* dropped = Bookmarks::m_dictBook.find(QStringLiteral("02Dropped"));
    QVERIFY(kept && dropped);
    QCOMPARE(kept->m_password, QStringLiteral("s3cret"));
    QVERIFY(kept->m_savePassword);
    QCOMPARE(kept->m_username, QStringLiteral("u"));
    QCOMPARE(dropped->m_password, QString());
    QVERIFY(!dropped->m_savePassword);
    // The files read back the same.
    Bookmark fromFile(m_folder + QStringLiteral("/Kept.bvpb"));
    // Reading the file anew shows that the values reached the disk and not just the dictionary.
    QVERIFY(fromFile.m_valid);
    QCOMPARE(fromFile.m_password, QStringLiteral("s3cret"));
}

void TestImportBookmarks::noViewImportsNothing()
{
    auto store = load(item(1, 0, "A"));
    QVERIFY(store);
    // From here on there is no view to insert through, and accept() has to cope with that and
    // write nothing.
    m_view.reset();
    QVERIFY(!BookViewOperations::current());
    DlgImportBookmarks dialog(nullptr);
    dialog.generateTree(store.get());
    dialog.slotSelectAll();
    dialog.accept();
    QVERIFY(tree(m_folder).isEmpty());
}

void TestImportBookmarks::mainWindowCommand()
{
    // Relies on init() having removed the store, since the first call must fail to open one.
    QVERIFY(!OldBookmarks::exists());
    QWidget window;
    // Without a store: the reader's box, no dialog.
    QVERIFY(!DlgImportBookmarks::importOldBookmarks(&window));
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("Cannot open bookmark file")));
    // Emptied so that the check at the end sees just the boxes of the second call.
    m_boxes.clear();

    // The folder is stored plainly and the item encrypted, so this store mixes both kinds and
    // needs the password queued below.
    QVERIFY(oldstore::write(folder(11, 0, "Work") + oldstore::encrypted("pw", {"item:1", "parent:11",
                                                                               "application:2", "name:Office",
                                                                               "host:mail.example.org"})));
    QVERIFY(OldBookmarks::exists());
    m_passwords << QStringLiteral("pw");
    QString shown;
    // Runs inside importOldBookmarks() while the dialog is up. A failing QVERIFY leaves the lambda
    // alone and not the test; shown then stays empty, so the comparison further down fails too.
    m_modal = [&shown](QDialog* shownDialog) {
        auto* dialog = qobject_cast<DlgImportBookmarks*>(shownDialog);
        QVERIFY(dialog && dialog->isVisible());
        // Taken before the clicks, which is why the expected text has an empty box for Office.
        shown = dumpTree(dialog->m_list);
        dialog->m_btnSelectAll->click();
        dialog->m_btnImport->click();
    };
    QVERIFY(DlgImportBookmarks::importOldBookmarks(&window));
    QCOMPARE(shown, QStringLiteral("Bookmarks menu\n"
                                   "  Work\n"
                                   "    Office [ ] (Vardo Postbay)\n"
                                   "Bookmarks toolbar"));
    QCOMPARE(tree(m_folder), QStringList({"Office.bvpb"}));
    QCOMPARE(Bookmarks::m_dictBook.find(QStringLiteral("02Office"))->m_host, QStringLiteral("mail.example.org"));
    QVERIFY(m_boxes.isEmpty());
}

VARDO_TEST_MAIN(TestImportBookmarks)
} // namespace tst_importbookmarks
#include "tst_importbookmarks.moc"

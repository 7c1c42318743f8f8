// The bookmark list view over the bookmark table and files: rows, sorting,
// rename in place, replace and delete questions, failed saves, connecting a
// row, the context menu, the remembered row; the key state filter; the menu
// strip and the main-window form.

#include "TestMain.h"

#include "BookListItem.h"
#include "BookListView.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "FMenuWidget.h"
#include "ProductTable.h"
#include "TMainWnd.h"
#include "UtKeyState.h"
#include "UtKontainer.h"
#include "launcherwindow_support.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_bookview {

namespace {

constexpr int otherProduct = 3; // a product without a bookmark suffix or program

// Reads column 0 in display order, so the result also shows how the view sorted its rows.
QStringList rowNames(const QTreeWidget &list)
{
    QStringList names;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        names << list.topLevelItem(i)->text(0);
    return names;
}

} // namespace

// Bookmark table, settings store and bookmark folder are shared by all tests here, and QtTest
// calls init() before each test function and each data row to reset them. A test then fills the
// table with add(), builds a view with makeView(), acts on it, and compares up to three places
// that must agree: the rows, the entries of m_dictBook and the files in m_folder. Message boxes
// are observed through a BoxRecorder, which has to exist before the action that opens one.
class TestBookView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programs;
    QString m_folder;
    // The views are not handed this object, yet whether a row can connect depends on it, so it is
    // built before the first view. It is declared after m_programs and so is destroyed before the
    // temporary folder goes away.
    std::unique_ptr<VAdminExe> m_finder;
    // Parent of the views from makeView(). A view is deleted through its own unique_ptr at the end
    // of its scope, and Qt then takes it off the parent's child list, so it is not deleted twice.
    std::unique_ptr<QWidget> m_parent;

    // Sorted by name so that the lists can be compared directly; subfolders and hidden files are
    // left out.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files, QDir::Name); }

    // Puts a bookmark straight into the table, past the view and its questions. Tests call it
    // before makeView(), because a view that already exists is not told about the new entry here.
    // A file is written for postbayProductId alone; other products exist just in the table.
    void add(const QString &name, int appId = postbayProductId, bool savePassword = true,
             const QString &host = QStringLiteral("mail.example.org"))
    {
        // User 'Admin' and password 'pw' are fixed; rowTexts() and connectingARow() compare
        // against these values.
        auto b = std::make_unique<Bookmark>(name, appId, host, QStringLiteral("Admin"), QStringLiteral("pw"),
                                            savePassword);
        // QVERIFY returns from add(), not from the calling test: after a failed save the failure
        // is recorded, the bookmark stays out of the table and the test carries on.
        if (appId == postbayProductId)
            QVERIFY(b->saveFile());
        // Taken before the move: in a single call the order in which arguments are evaluated is
        // not fixed, and b could already be empty when key() is called.
        const QString key = b->key();
        Bookmarks::m_dictBook.insert(key, std::move(b));
    }
    // Construction and filling are two steps, and init() must run before the rows can be read.
    // Letting the returned pointer go out of scope matters too: rememberedRow() relies on what the
    // view stores when it is destroyed.
    std::unique_ptr<BookListView> makeView()
    {
        auto view = std::make_unique<BookListView>(m_parent.get());
        view->init();
        return view;
    }
    // Finds the first row with that text in column 0, or null. With the same name under two
    // products it returns whichever is sorted first. The cast requires the top-level rows to be
    // BookListItem objects.
    static BookListItem *row(BookListView &view, const QString &name)
    {
        for (int i = 0; i < view.topLevelItemCount(); ++i)
            if (view.topLevelItem(i)->text(0) == name)
                return static_cast<BookListItem *>(view.topLevelItem(i));
        return nullptr;
    }

private slots:
    // Runs once before the tests. If a check here fails, QtTest runs none of the test functions.
    void initTestCase()
    {
        QVERIFY(m_programs.isValid());
        // No program is put into this folder, so the count of one checked below comes from the
        // stamped postadmin in the other folder.
        const QString own = m_programs.path() + QStringLiteral("/own");
        const QString dir = m_programs.path() + QStringLiteral("/programs");
        // mkpath() also succeeds when the folder exists already. The modes are set explicitly
        // afterwards because the process umask takes part in the modes of newly created folders.
        QVERIFY(QDir().mkpath(own) && QDir().mkpath(dir));
        ::chmod(QFile::encodeName(own).constData(), 0755);
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        QVERIFY(writeStampedProgram(dir + QStringLiteral("/postadmin"), "1;2;6.1.0;22"));
        kont()->save(QStringLiteral("applicationDirPath"), own);
        m_finder = std::make_unique<VAdminExe>(QStringList {dir});
        QCOMPARE(m_finder->programs().size(), 1);
        m_parent = std::make_unique<QWidget>();
    }

    // Without this reset, files, table entries or a remembered row from the preceding test or data
    // row would show up in the next view.
    void init()
    {
        m_folder = vardoTestHome() + QStringLiteral("/.vardo/admin");
        // Emptied and created again, so the file lists compared later hold just what the current
        // test wrote.
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
        kont()->m_registryRoot = QStringLiteral("/AdminExe");
        kont()->save(QStringLiteral("bookmarkDirPath"), m_folder);
        // Views store their current row under this key when they are destroyed, so the value of an
        // earlier test would otherwise decide which row the next view selects.
        kont()->removeReg(QStringLiteral("/AdminConsole/lastBookmark"));
        Bookmarks::m_directory = m_folder;
        // The table is static and outlives the views; clearing it also destroys the bookmarks it
        // owns.
        Bookmarks::m_dictBook.clear();
    }

    // The 'New connection' row comes from the view, not from the table, and is the active one when
    // there is nothing else.
    void emptyTableShowsOnlyNewConnection()
    {
        auto view = makeView();
        QCOMPARE(rowNames(*view), QStringList {QStringLiteral("New connection")});
        QVERIFY(view->activeItem());
        QCOMPARE(view->activeItem()->key(), QStringLiteral("New connection"));
        QVERIFY(!BookView::isBookmarkRow(view->activeItem()));
        // False although a program is installed: connecting needs a bookmark row, and the active
        // row is not one.
        QVERIFY(!view->canConnect());
        QCOMPARE(view->header()->sectionResizeMode(0), QHeaderView::ResizeToContents);
        QVERIFY(view->allColumnsShowFocus());
    }

    // Bookmark keys are built from product id and name together, so the second add() does not
    // overwrite the first. Two 'Office' rows plus 'New connection' make three.
    void sameNameUnderTwoProductsIsTwoRows()
    {
        add(QStringLiteral("Office"));
        add(QStringLiteral("Office"), otherProduct);
        auto view = makeView();
        QCOMPARE(view->topLevelItemCount(), 3);
        QCOMPARE(rowNames(*view).count(QStringLiteral("Office")), 2);
    }

    // Four columns in two directions give eight data rows, with tags such as 'column 0 ascending'.
    void newConnectionStaysFirst_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        for (int column = 0; column < 4; ++column) {
            QTest::addRow("column %d ascending", column) << column << true;
            QTest::addRow("column %d descending", column) << column << false;
        }
    }
    // Pins 'New connection' at index 0 whichever way the view is sorted, and checks that the
    // remaining rows are still in true order.
    void newConnectionStaysFirst()
    {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        // Names and hosts on both sides of "New connection" and of "0"/"9".
        add(QStringLiteral("alpha"), postbayProductId, true, QStringLiteral("0host"));
        add(QStringLiteral("Zulu"), postbayProductId, true, QStringLiteral("zhost"));
        add(QStringLiteral("Mike"), postbayProductId, true, QStringLiteral("Mhost"));
        auto view = makeView();
        view->sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCOMPARE(view->topLevelItem(0)->text(0), QStringLiteral("New connection"));
        QStringList cells;
        // Starts at 1 to skip the pinned row, whose cells do not have to fit the order.
        for (int i = 1; i < view->topLevelItemCount(); ++i)
            cells << view->topLevelItem(i)->text(column);
        QStringList sorted = cells;
        // Compares by locale rather than with a fixed expected list, because the place of 'alpha'
        // relative to 'Mike' and 'Zulu' depends on the locale. Columns 1 and 3 hold equal texts in
        // all three rows, where any order of equal cells gives the same list.
        std::sort(sorted.begin(), sorted.end(), [ascending](const QString &a, const QString &b) {
            const int c = QString::localeAwareCompare(a, b);
            // Descending uses c > 0 and not the negation of c < 0: that would be true for equal
            // texts, and std::sort requires a strict ordering.
            return ascending ? c < 0 : c > 0;
        });
        QCOMPARE(cells, sorted);
    }

    void rowTexts()
    {
        add(QStringLiteral("Office"));
        auto view = makeView();
        const BookListItem *item = row(*view, QStringLiteral("Office"));
        QVERIFY(item);
        QCOMPARE(item->text(1), applicationName(postbayProductId));
        QCOMPARE(item->text(2), QStringLiteral("mail.example.org"));
        QCOMPARE(item->text(3), QStringLiteral("Admin"));
        QVERIFY(item->flags() & Qt::ItemIsEditable);
        // The missing edit flag is what keeps this row from being renamed in place.
        QVERIFY(!(row(*view, QStringLiteral("New connection"))->flags() & Qt::ItemIsEditable));
        QCOMPARE(BookListView::hoverText(item),
                 QStringLiteral("Connect to Vardo Postbay at 'mail.example.org' as 'Admin'."));
        QCOMPARE(BookListView::hoverText(row(*view, QStringLiteral("New connection"))),
                 QStringLiteral("Create new connection."));
    }

    // The table holds 'office' and 'Home' in each case, and 'office' is the one renamed. 'boxes'
    // lists the expected messages in order; 'rows' leaves out 'New connection'; 'current' names
    // the row that must be selected afterwards and whose file is read back.
    void rename_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<int>("answer"); // 0 Replace, 1 Cancel
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("current");
        // The question quotes the existing bookmark's spelling: renaming to 'Office' asks about
        // 'office'.
        const QString replaceOffice = QStringLiteral(
            "<nobr>The bookmark 'office' already exists.<br>Do you want to replace it?</nobr>");
        const QString replaceHome = QStringLiteral(
            "<nobr>The bookmark 'Home' already exists.<br>Do you want to replace it?</nobr>");
        const QString badName = QStringLiteral(
            "<nobr>Bookmark name is not valid.<br>It contains character(s) forbidden for the file name.</nobr>");
        // Keeping the name must not ask, although the name is taken, since it is taken by the
        // bookmark itself.
        QTest::newRow("unchanged") << "office" << 0 << QStringList() << QStringList {"Home", "office"}
                                   << QStringList {"Home.bvpb", "office.bvpb"} << "office";
        QTest::newRow("new name") << "Work" << 0 << QStringList() << QStringList {"Home", "Work"}
                                  << QStringList {"Home.bvpb", "Work.bvpb"} << "Work";
        // Names differing just in letter case count as the same bookmark, so this asks first.
        // After Replace both the row and the file carry the new spelling, with no 'office.bvpb'
        // left behind.
        QTest::newRow("case only, replace") << "Office" << 0 << QStringList {replaceOffice}
                                            << QStringList {"Home", "Office"}
                                            << QStringList {"Home.bvpb", "Office.bvpb"} << "Office";
        QTest::newRow("case only, cancel") << "Office" << 1 << QStringList {replaceOffice}
                                           << QStringList {"Home", "office"}
                                           << QStringList {"Home.bvpb", "office.bvpb"} << "office";
        QTest::newRow("onto another, cancel") << "Home" << 1 << QStringList {replaceHome}
                                              << QStringList {"Home", "office"}
                                              << QStringList {"Home.bvpb", "office.bvpb"} << "office";
        // Two bookmarks become one: it has the name 'Home' but the values of 'office', which
        // rename() checks through the host.
        QTest::newRow("onto another, replace") << "Home" << 0 << QStringList {replaceHome}
                                               << QStringList {"Home"} << QStringList {"Home.bvpb"} << "Home";
        // The name contains a path separator and would lead out of the bookmark folder. It is
        // refused with a message, and nothing changes.
        QTest::newRow("path outside the folder") << "../escape" << 0 << QStringList {badName}
                                                 << QStringList {"Home", "office"}
                                                 << QStringList {"Home.bvpb", "office.bvpb"} << "office";
        // An empty name is dropped silently, with the old text put back and no message.
        QTest::newRow("empty") << "" << 0 << QStringList() << QStringList {"Home", "office"}
                               << QStringList {"Home.bvpb", "office.bvpb"} << "office";
    }
    void rename()
    {
        QFETCH(QString, newName);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, files);
        QFETCH(QString, current);
        add(QStringLiteral("office"));
        // The host differs from the default in add(), so the file read back at the end tells which
        // of the two bookmarks survived.
        add(QStringLiteral("Home"), postbayProductId, true, QStringLiteral("home.example.org"));
        BoxRecorder recorder;
        recorder.choiceIndex = answer;
        auto view = makeView();
        BookListItem *item = row(*view, QStringLiteral("office"));
        view->setCurrentItem(item);
        // An edit in place commits through the item's text.
        item->setText(0, newName);
        // Polls while running the event loop, because the rename and its question need not finish
        // inside setText(). The item pointer is not used after this point; rows are looked up
        // again.
        QTRY_COMPARE(recorder.texts(), boxes);
        // When no box is expected the comparison above passes at once, so this gives queued work
        // time to finish before rows and files are read.
        QTest::qWait(20);
        QStringList names = rowNames(*view);
        names.removeAll(QStringLiteral("New connection"));
        // The view's own order is not under test here; the expected lists are written in
        // case-insensitive order, such as 'Home', 'office'.
        names.sort(Qt::CaseInsensitive);
        QCOMPARE(names, rows);
        // The qualifier is needed: the fetched local variable 'files' hides the method of the same
        // name.
        QCOMPARE(this->files(), files);
        QCOMPARE(view->currentItem()->text(0), current);
        QCOMPARE(Bookmarks::m_dictBook.count(), rows.size());
        // The file that stays reads back with the kept values.
        const Bookmark back(m_folder + u'/' + current + QStringLiteral(".bvpb"));
        // Reading the file from disk shows that the saved content is usable, not merely that a
        // file of that name exists.
        QVERIFY(back.m_valid);
        // The current row is the renamed (or kept) bookmark with its values.
        QCOMPARE(back.m_host, QStringLiteral("mail.example.org"));
    }

    void failedSaveKeepsEverything_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("insert replacing") << "insert";
        QTest::newRow("rename") << "rename";
        QTest::newRow("change") << "change";
    }
    // Inserting, renaming and changing all have to write a file. When that fails, the old file
    // must stay byte for byte, and the table entry and the row must remain as they were.
    void failedSaveKeepsEverything()
    {
        QFETCH(QString, operation);
        add(QStringLiteral("office"));
        BoxRecorder recorder;
        auto view = makeView();
        // The lambda closes the file before the operation starts. Raw bytes are compared later, so
        // even a partial write or a rewrite with the same values would have to reproduce them
        // exactly.
        const QByteArray before = [&] {
            QFile f(m_folder + QStringLiteral("/office.bvpb"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // An unusable pass phrase makes every save fail.
        kont()->saveReg(QStringLiteral("/AdminConsole/bookmarkPassPhrase"), QStringLiteral("short"));
        // Starts as true so that the check below passes solely when the operation itself reported
        // failure.
        bool result = true;
        // 'Office' collides with the existing 'office', so this takes the replacing path, where
        // the old file is most at risk.
        if (operation == QLatin1String("insert"))
            result = view->insertBookmark(std::make_unique<Bookmark>(QStringLiteral("Office"), postbayProductId,
                                                                     QStringLiteral("new"), QStringLiteral("u"),
                                                                     QString(), false));
        else if (operation == QLatin1String("rename"))
            result = view->renameBookmark(Bookmark::key(postbayProductId, QStringLiteral("office")),
                                          QStringLiteral("Work"));
        else
            result = view->changeBookmark(Bookmark::key(postbayProductId, QStringLiteral("office")),
                                          postbayProductId, QStringLiteral("new"), QStringLiteral("u"),
                                          QString(), false);
        // Removed before the checks: a failing check returns from the test at once, and init()
        // does not reset this setting, so saves in later tests would fail as well.
        kont()->removeReg(QStringLiteral("/AdminConsole/bookmarkPassPhrase"));
        QVERIFY(!result);
        // The last message is taken because an insert may ask about replacing first. The message
        // names the bookmark as it would have been saved: the new name for rename and insert, the
        // unchanged one for change.
        QCOMPARE(recorder.texts().last(), QStringLiteral("The bookmark '%1' could not be saved.")
                                              .arg(operation == QLatin1String("rename") ? "Work"
                                                   : operation == QLatin1String("insert") ? "Office"
                                                                                          : "office"));
        QCOMPARE(files(), QStringList {QStringLiteral("office.bvpb")});
        QFile f(m_folder + QStringLiteral("/office.bvpb"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(Bookmarks::m_dictBook.count(), 1);
        const Bookmark *kept = Bookmarks::m_dictBook.find(Bookmark::key(postbayProductId, QStringLiteral("office")));
        QVERIFY(kept);
        QCOMPARE(kept->m_name, QStringLiteral("office"));
        QCOMPARE(kept->m_host, QStringLiteral("mail.example.org"));
        QVERIFY(row(*view, QStringLiteral("office")));
    }

    void insertAsksBeforeReplacing()
    {
        add(QStringLiteral("office"));
        BoxRecorder recorder;
        recorder.choiceIndex = 1;
        auto view = makeView();
        // insertBookmark() takes ownership of its argument, so a bookmark passed to the cancelled
        // call is gone and the second call needs a fresh one.
        auto make = [] {
            return std::make_unique<Bookmark>(QStringLiteral("Office"), postbayProductId, QStringLiteral("new"),
                                              QStringLiteral("u"), QString(), false);
        };
        QVERIFY(!view->insertBookmark(make()));
        QCOMPARE(files(), QStringList {QStringLiteral("office.bvpb")});
        // The same recorder now answers Replace; the second insert must ask again rather than
        // remember the earlier answer.
        recorder.choiceIndex = 0;
        QVERIFY(view->insertBookmark(make()));
        // Exactly one file: the old spelling has to go, or a case-sensitive file system would keep
        // both.
        QCOMPARE(files(), QStringList {QStringLiteral("Office.bvpb")});
        QCOMPARE(Bookmarks::m_dictBook.count(), 1);
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(view->currentItem()->text(0), QStringLiteral("Office"));
    }

    void deleteAsksAndRemovesTheFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("delete") << 0;
        QTest::newRow("cancel") << 1;
    }
    void deleteAsksAndRemovesTheFile()
    {
        QFETCH(int, answer);
        add(QStringLiteral("office"));
        BoxRecorder recorder;
        recorder.choiceIndex = answer;
        auto view = makeView();
        view->setCurrentItem(row(*view, QStringLiteral("office")));
        // The key acts on the current row, which is why that row is selected first.
        QTest::keyClick(view.get(), Qt::Key_Delete);
        QCOMPARE(recorder.texts(), QStringList {QStringLiteral("Are you sure to delete bookmark 'office'?")});
        // Answer 0 confirms, so file and row must both be gone; answer 1 must leave both in place.
        QCOMPARE(files().isEmpty(), answer == 0);
        QCOMPARE(row(*view, QStringLiteral("office")) == nullptr, answer == 0);
    }

    void newConnectionRowRefusesCommands()
    {
        add(QStringLiteral("office"));
        BoxRecorder recorder;
        auto view = makeView();
        view->setCurrentItem(row(*view, QStringLiteral("New connection")));
        QTest::keyClick(view.get(), Qt::Key_Delete);
        QTest::keyClick(view.get(), Qt::Key_F2);
        // An in-place edit shows up as a QLineEdit inside the viewport, so finding none means that
        // F2 opened no editor.
        QVERIFY(!view->viewport()->findChild<QLineEdit *>());
        QVERIFY(recorder.boxes.isEmpty());
        QCOMPARE(view->topLevelItemCount(), 2);
        // A null menu means there is nothing to show, for this row as well as for a click beside
        // the rows.
        QVERIFY(!view->createContextMenu(row(*view, QStringLiteral("New connection"))));
        QVERIFY(!view->createContextMenu(nullptr));
        view->setCurrentItem(row(*view, QStringLiteral("office")));
        QTest::keyClick(view.get(), Qt::Key_F2);
        // Counterpart of the check above: on a bookmark row F2 does create the editor, so its
        // absence there was meaningful.
        QVERIFY(view->viewport()->findChild<QLineEdit *>());
    }

    void contextMenuFollowsTheProgram_data()
    {
        QTest::addColumn<int>("appId");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("installed") << postbayProductId << true;
        QTest::newRow("not installed") << otherProduct << false;
    }
    void contextMenuFollowsTheProgram()
    {
        QFETCH(int, appId);
        QFETCH(bool, enabled);
        add(QStringLiteral("office"), appId);
        auto view = makeView();
        // The caller owns the returned menu.
        std::unique_ptr<QMenu> menu(view->createContextMenu(row(*view, QStringLiteral("office"))));
        QVERIFY(menu);
        QStringList texts;
        QList<bool> states;
        for (QAction *action : menu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            states << action->isEnabled();
        }
        // The inner parentheses keep the macro from splitting the braced list at its commas. The
        // separator takes index 3, so 'Properties...' is state 4.
        QCOMPARE(texts, (QStringList {"Connect", "Delete", "Rename", "-", "Properties..."}));
        QCOMPARE(states.at(0), enabled);
        // Delete and Rename need no installed program, unlike Connect and Properties.
        QVERIFY(states.at(1) && states.at(2));
        QCOMPARE(states.at(4), enabled);
        view->setCurrentItem(row(*view, QStringLiteral("office")));
        QCOMPARE(view->canConnect(), enabled);
    }

    void connectingARow_data()
    {
        QTest::addColumn<int>("appId");
        QTest::addColumn<bool>("savePassword");
        QTest::addColumn<int>("connects");
        QTest::addColumn<QString>("box");
        QTest::newRow("saved password") << postbayProductId << true << 1 << QString();
        QTest::newRow("no program") << otherProduct << true << 0
                                    << QStringLiteral("<nobr>Sorry, but executable Administration console for "
                                                      "Unknown application has not been found.<br>Please, try "
                                                      "to install it first.</nobr>");
    }
    void connectingARow()
    {
        QFETCH(int, appId);
        QFETCH(bool, savePassword);
        QFETCH(int, connects);
        QFETCH(QString, box);
        add(QStringLiteral("office"), appId, savePassword);
        BoxRecorder recorder;
        auto view = makeView();
        // The signal comes from the view's slot object, not from the view, and the spy has to be
        // attached before the key is sent.
        QSignalSpy spy(view->slotObject(), &bookview::BookViewSlot::signalConnect);
        view->setCurrentItem(row(*view, QStringLiteral("office")));
        QTest::keyClick(view.get(), Qt::Key_Return);
        QCOMPARE(spy.size(), connects);
        // Guarded because the spy is empty when no connection is expected, and at(0) requires an
        // entry. The arguments are product id, host, user and password, in that order.
        if (connects)
            QCOMPARE(spy.at(0), (QVariantList {appId, QStringLiteral("mail.example.org"), QStringLiteral("Admin"),
                                               QStringLiteral("pw")}));
        QCOMPARE(recorder.texts(), box.isEmpty() ? QStringList() : QStringList {box});
    }

    void noProgramAtAllRefusesNewConnection()
    {
        BoxRecorder recorder;
        // Moving the pointer leaves the finder object alive until the end of the test; 'none' is
        // created after it and is the one the expected message reflects.
        const std::unique_ptr<VAdminExe> saved = std::move(m_finder);
        VAdminExe none {QStringList {}};
        auto view = makeView();
        // Calls the slot directly. With no program at all the message is a general one, while a
        // bookmark row names its application, as in connectingARow().
        view->slotObject()->slotNewConnection();
        QCOMPARE(recorder.texts(), QStringList {QStringLiteral(
                                       "<nobr>Sorry, but no executable Administration console has been "
                                       "found.<br>Please, try to install it first.</nobr>")});
        // Back to the finder with the program.
        m_finder = std::make_unique<VAdminExe>(QStringList {m_programs.path() + QStringLiteral("/programs")});
    }

    // The view reads the stored row when it is built and writes it when it is destroyed, so the
    // inner scopes stand for separate sessions.
    void rememberedRow()
    {
        add(QStringLiteral("office"));
        add(QStringLiteral("Home"));
        // No bookmark has this key, so the view has to fall back to 'New connection'.
        kont()->saveReg(QStringLiteral("/AdminConsole/lastBookmark"), QStringLiteral("02gone"));
        {
            auto view = makeView();
            QCOMPARE(view->currentItem()->text(0), QStringLiteral("New connection"));
        }
        // Leaving with "New connection" current keeps the earlier value.
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/AdminConsole/lastBookmark")), QStringLiteral("02gone"));
        {
            auto view = makeView();
            view->setCurrentItem(row(*view, QStringLiteral("Home")));
        }
        // Readable here because the view above was destroyed at the end of its scope.
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/AdminConsole/lastBookmark")), QStringLiteral("02Home"));
        auto view = makeView();
        QCOMPARE(view->currentItem()->text(0), QStringLiteral("Home"));
        // Refresh reads the folder again and keeps the row.
        view->reloadRefresh();
        QCOMPARE(view->currentItem()->text(0), QStringLiteral("Home"));
        // Both bookmarks return because add() wrote files for them; with 'New connection' that
        // makes three rows.
        QCOMPARE(view->topLevelItemCount(), 3);
    }

    // 'events' and 'modifiers' run in parallel: entry i of the second is the modifier state
    // carried by event i of the first. The last two columns are the expected state after all
    // events.
    void keyState_data()
    {
        QTest::addColumn<QList<int>>("events"); // +key press, -key release
        QTest::addColumn<QList<int>>("modifiers");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("ctrl");
        // As the platform sends them: a modifier key's own event carries the
        // state before it; modifiers() reports the state after it.
        QTest::newRow("nothing") << QList<int> {} << QList<int> {} << false << false;
        QTest::newRow("shift held") << QList<int> {Qt::Key_Shift} << QList<int> {Qt::NoModifier} << true << false;
        QTest::newRow("shift released") << QList<int> {Qt::Key_Shift, -Qt::Key_Shift}
                                        << QList<int> {Qt::NoModifier, Qt::ShiftModifier} << false << false;
        QTest::newRow("other key pressed while shift held")
            << QList<int> {Qt::Key_Shift, Qt::Key_A} << QList<int> {Qt::NoModifier, Qt::ShiftModifier} << true
            << false;
        // Shift is expected to be off although it was not released itself: letting go of another
        // key ends the held state, while pressing one, as in the case above, does not.
        QTest::newRow("other key released while shift held")
            << QList<int> {Qt::Key_Shift, Qt::Key_A, -Qt::Key_A}
            << QList<int> {Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier} << false << false;
        QTest::newRow("ctrl and shift") << QList<int> {Qt::Key_Control, Qt::Key_Shift}
                                        << QList<int> {Qt::NoModifier, Qt::ControlModifier} << true << true;
        QTest::newRow("ctrl only") << QList<int> {Qt::Key_Control} << QList<int> {Qt::NoModifier} << false << true;
    }
    void keyState()
    {
        QFETCH(QList<int>, events);
        QFETCH(QList<int>, modifiers);
        QFETCH(bool, shift);
        QFETCH(bool, ctrl);
        QObject owner;
        // Installed for the application object, so it sees events sent to any widget; the target
        // needs no preparation.
        UtKeyState state(&owner, QCoreApplication::instance());
        QWidget target;
        for (int i = 0; i < events.size(); ++i) {
            // The sign carries the direction: -Qt::Key_Shift becomes a KeyRelease event for
            // Qt::Key_Shift.
            const int key = std::abs(events.at(i));
            QKeyEvent event(events.at(i) > 0 ? QEvent::KeyPress : QEvent::KeyRelease, key,
                            Qt::KeyboardModifiers(modifiers.at(i)));
            QApplication::sendEvent(&target, &event);
        }
        // Shortcut overrides are no key events here.
        QKeyEvent overrideEvent(QEvent::ShortcutOverride, Qt::Key_B, Qt::NoModifier);
        // The event carries no modifiers, so if it were counted like a key event, a case such as
        // 'shift held' would lose its expected state.
        QApplication::sendEvent(&target, &overrideEvent);
        QCOMPARE(state.isShift(), shift);
        QCOMPARE(state.isCtrl(), ctrl);
        state.clear();
        QVERIFY(!state.isShift() && !state.isCtrl());
    }

    // A default QSize is invalid, which menuStrip() uses as the sign for no logo.
    void menuStrip_data()
    {
        QTest::addColumn<QSize>("logo");
        QTest::newRow("no logo") << QSize();
        QTest::newRow("two to one") << QSize(200, 100);
        QTest::newRow("tall") << QSize(10, 40);
    }
    void menuStrip()
    {
        QFETCH(QSize, logo);
        FMenuWidget strip(nullptr, "strip");
        for (const char *title : {"&File", "&View", "&Tools", "&Help"})
            strip.menuBar()->addMenu(QString::fromLatin1(title));
        QPixmap picture;
        if (logo.isValid()) {
            picture = QPixmap(logo);
            // A new pixmap has undefined content until it is filled.
            picture.fill(Qt::blue);
        }
        strip.setLogo(picture);
        // Called after the menus and the logo are in place, since the sizes checked below derive
        // from both.
        strip.finishInsertion();
        QCOMPARE(strip.barHolder()->minimumHeight(), strip.barHolder()->maximumHeight());
        // The ampersands are measured along with the titles, and the product is cut to a whole
        // number: an advance of 101 gives 161.6 and so 161.
        QCOMPARE(strip.barHolder()->minimumWidth(),
                 int(QFontMetrics(strip.menuBar()->font()).horizontalAdvance(QStringLiteral("&File&View&Tools&Help"))
                     * 1.6));
        if (!logo.isValid()) {
            QVERIFY(strip.logoLabel()->isHidden());
            return;
        }
        // Scales the logo to the bar height with its proportions kept. Multiplying first matters
        // in integer arithmetic: with a height of 30 the tall logo gives 10 * 30 / 40 = 7, whereas
        // 10 / 40 would already be 0.
        const int width = logo.width() * strip.barHolder()->maximumHeight() / logo.height();
        QCOMPARE(strip.logoLabel()->pixmap().size(), QSize(width, strip.barHolder()->maximumHeight()));
        const int frame = 2 * strip.logoLabel()->frameWidth();
        // Minimum and maximum are equal, which fixes the label's width to the picture plus the
        // frame on both sides.
        QCOMPARE(strip.logoLabel()->minimumWidth(), width + frame);
        QCOMPARE(strip.logoLabel()->maximumWidth(), width + frame);
    }

    void mainWindowFormSize()
    {
        class Form : public TMainWnd
        {
        public:
            // The central widget has to be in place before applyInitialSize(), because the
            // resulting size depends on the form's minimum size hint.
            explicit Form(QSize minimum)
            {
                auto *body = new QWidget(this);
                body->setMinimumSize(minimum);
                setCentralWidget(body);
                applyInitialSize();
            }
        };
        // A content minimum this small leaves the form at its default of 514 by 284.
        const Form small(QSize(10, 10));
        QCOMPARE(small.size(), QSize(514, 284));
        const Form wide(QSize(600, 200));
        QCOMPARE(wide.size().width(), wide.minimumSizeHint().width());
        // Width and height are decided separately: a minimum of 600 exceeds 514 and sets the
        // width, while the height stays at 284 unless the hint asks for more.
        QCOMPARE(wide.size().height(), std::max(284, wide.minimumSizeHint().height()));
        QVERIFY(wide.size().width() >= 600);
        QCOMPARE(small.objectName(), QStringLiteral("TMainWnd"));
        QCOMPARE(small.windowTitle(), QStringLiteral("Vardo Administration Console"));
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output is included below, after the
// full class definition and outside the namespace, because it refers to the class by its qualified
// name.
VARDO_TEST_MAIN(TestBookView)
} // namespace tst_bookview
#include "tst_bookview.moc"

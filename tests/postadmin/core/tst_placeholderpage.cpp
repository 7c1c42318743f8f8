// The stand-in page of a tabbed section whose own page is not built yet.

#include "TestMain.h"

#include "SectionPlaceholderPage.h"

#include <QEvent>
#include <QLabel>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_placeholderpage {

class TestPlaceholderPage : public QObject
{
    Q_OBJECT

private slots:
    void saysSoAndLoadsNothing()
    {
        SectionPlaceholderPage page(nullptr, "m_pgLater");
        QCOMPARE(page.objectName(), QStringLiteral("m_pgLater"));
        QCOMPARE(page.m_lblText->text(), QStringLiteral("This page is not available yet."));
        page.setEnabled(false);
        // Its load needs no connection and ends at once.
        page.loadData(true);
        QVERIFY(page.isEnabled());
        QVERIFY(page.toForm());
        QVERIFY(page.applyChanges());
        // A language change keeps the text.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&page, &change);
        QCOMPARE(page.m_lblText->text(), QStringLiteral("This page is not available yet."));
    }
};

VARDO_TEST_MAIN(TestPlaceholderPage)

} // namespace tst_placeholderpage

#include "tst_placeholderpage.moc"

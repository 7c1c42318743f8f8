#include "TestMain.h"

#include "FormCheck.h"
#include "TDlgAbout.h"
#include "TDlgConnect.h"
#include "TDlgImportBookmarks.h"
#include "TDlgPassword.h"
#include "TDlgProperties.h"
#include "TDlgSave.h"
#include "TDlgSettings.h"

#include <functional>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_launcherforms {

namespace {

// The launcher's dialogs as their forms build them.
const QList<std::pair<const char *, std::function<QWidget *()>>> forms = {
    {"TDlgAbout", [] { return static_cast<QWidget *>(new TDlgAbout); }},
    {"TDlgConnect", [] { return static_cast<QWidget *>(new TDlgConnect); }},
    {"TDlgImportBookmarks", [] { return static_cast<QWidget *>(new TDlgImportBookmarks); }},
    {"TDlgPassword", [] { return static_cast<QWidget *>(new TDlgPassword); }},
    {"TDlgProperties", [] { return static_cast<QWidget *>(new TDlgProperties); }},
    {"TDlgSave", [] { return static_cast<QWidget *>(new TDlgSave); }},
    {"TDlgSettings", [] { return static_cast<QWidget *>(new TDlgSettings); }},
};

} // namespace

class TestLauncherForms : public QObject
{
    Q_OBJECT

private slots:
    // Every label with a shortcut letter is tied to its field, every field
    // has a name for the screen reader, no two fields of a dialog share one
    // unless one label names both, and no label's letter stands twice.
    void labelsAndNames_data()
    {
        QTest::addColumn<int>("form");
        for (int i = 0; i < forms.size(); ++i)
            QTest::newRow(forms.at(i).first) << i;
    }
    void labelsAndNames()
    {
        QFETCH(int, form);
        const std::unique_ptr<QWidget> w(forms.at(form).second());
        const QStringList faults = FormCheck::namingFaults(w.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

VARDO_TEST_MAIN(TestLauncherForms)

} // namespace tst_launcherforms

#include "tst_launcherforms.moc"

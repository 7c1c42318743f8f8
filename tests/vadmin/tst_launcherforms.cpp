#include "TestMain.h"

#include "FormCheck.h"
#include "TDlgAbout.h"
#include "TDlgConnect.h"
#include "TDlgImportBookmarks.h"
#include "TDlgPassword.h"
#include "TDlgProperties.h"
#include "TDlgSave.h"
#include "TDlgSettings.h"

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_launcherforms {

namespace {

// The launcher's dialogs as their forms build them.
const FormCheck::FormList forms = {
    {"TDlgAbout", &FormCheck::build<TDlgAbout>},
    {"TDlgConnect", &FormCheck::build<TDlgConnect>},
    {"TDlgImportBookmarks", &FormCheck::build<TDlgImportBookmarks>},
    {"TDlgPassword", &FormCheck::build<TDlgPassword>},
    {"TDlgProperties", &FormCheck::build<TDlgProperties>},
    {"TDlgSave", &FormCheck::build<TDlgSave>},
    {"TDlgSettings", &FormCheck::build<TDlgSettings>},
};

} // namespace

class TestLauncherForms : public QObject
{
    Q_OBJECT

private slots:
    // Every label with a shortcut letter is tied to its field, every field
    // has a name for the screen reader, no two fields of a dialog share one
    // unless one label names both, and no label's letter stands twice.
    void labelsAndNames_data() { FormCheck::addFormRows(forms); }
    void labelsAndNames()
    {
        const QStringList faults = FormCheck::namingFaultsOfRow(forms);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

VARDO_TEST_MAIN(TestLauncherForms)

} // namespace tst_launcherforms

#include "tst_launcherforms.moc"

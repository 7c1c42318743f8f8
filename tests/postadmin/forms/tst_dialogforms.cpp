/*
 * Builds each form in one table on its own, without a server connection being set up here, and
 * checks it for accessibility. The table pairs a form's name with a function that creates it, and
 * both tests turn that table into data rows, so a new entry is covered by both at once. One test
 * looks at labels and accessible names, the other works the check boxes through the accessibility
 * interface. Each collects its faults as text and fails once at the end of the row, so a single
 * run lists what is wrong with a form.
 */
#include "TestMain.h"

#include "BuiltWindowForm.h"
#include "FormCheck.h"
#include "TAliasCheckAddressDlg.h"
#include "TAliasDlg.h"
#include "TAliasWnd.h"
#include "TAntivirDlg.h"
#include "TAntivirEditValueDlg.h"
#include "TAntivirUpdateInfoDlg.h"
#include "TAntivirWnd.h"
#include "TAttachmentFilterDlg.h"
#include "TArchivingWnd.h"
#include "TAttachmentFilterWnd.h"
#include "TBackupScheduleAdvancedDlg.h"
#include "TBackupScheduleDirDlg.h"
#include "TBackupScheduleDlg.h"
#include "TBackupScheduleUserDlg.h"
#include "TBackupScheduleWnd.h"
#include "TDeliveryQueueOptionsWnd.h"
#include "TDeliveryQueueSmtpWnd.h"
#include "TDlgAbout.h"
#include "TDlgConnect.h"
#include "TDlgImportBookmarks.h"
#include "TDlgPassword.h"
#include "TDlgProperties.h"
#include "TDlgSave.h"
#include "TDlgSettings.h"
#include "TDomainAddDlg.h"
#include "TDomainAdvancedDlg.h"
#include "TDomainDlg.h"
#include "TDomainWnd.h"
#include "TEtrnOptionsWnd.h"
#include "TEtrnServersDlg.h"
#include "TEtrnServersWnd.h"
#include "TFDlgAbout.h"
#include "TFDlgConnect.h"
#include "TFDlgLogEvent.h"
#include "TFDlgLogRegExp.h"
#include "TFDlgLogRegExpEdit.h"
#include "TFDlgLogSearch.h"
#include "TFDlgLogSettings.h"
#include "TFDlgLogView.h"
#include "TFindUserDlg.h"
#include "TGDlgChartAdmin.h"
#include "TGDlgIPs.h"
#include "TGDlgTimeInt.h"
#include "TGroupDlg.h"
#include "TGroupWiz.h"
#include "TGroupWnd.h"
#include "TInternetConnGeneralWnd.h"
#include "TInternetConnPriorityWnd.h"
#include "TMailAddressDlg.h"
#include "TFaxAuthorizationWnd.h"
#include "TFaxAdvancedWnd.h"
#include "TFaxDevicesDlg.h"
#include "TFaxDevicesWiz.h"
#include "TFaxDevicesWnd.h"
#include "TFaxFontDlg.h"
#include "TFaxNumberEmailDlg.h"
#include "TFaxToEmailWnd.h"
#include "TMailingListDlg.h"
#include "TMailingListWiz.h"
#include "TMailingListWnd.h"
#include "TPop3AccountsDlg.h"
#include "TPop3AccountsWnd.h"
#include "TPop3RulesDlg.h"
#include "TSchedulingDlg.h"
#include "TStatusFormList.h"
#include "TTemplateDlg.h"
#include "TMailQueueWnd.h"
#include "TMessageQueueRemoveDlg.h"
#include "TClusteringNodeListDlg.h"
#include "TClusteringOptionsWnd.h"
#include "TSelectGroupDlg.h"
#include "TServiceDlg.h"
#include "TServicePortDlg.h"
#include "TServiceRestartDlg.h"
#include "TServiceWnd.h"
#include "TSmtpServerRelayWnd.h"
#include "TSmtpServerSecurityWnd.h"
#include "TSpamFilterActionWnd.h"
#include "TSpamFilterBlacklistDlg.h"
#include "TSpamFilterBlacklistWnd.h"
#include "TSpamFilterCallerIDWnd.h"
#include "TSpamFilterRatingDlg.h"
#include "TSpamFilterRatingRemoveDlg.h"
#include "TSpamFilterRatingWnd.h"
#include "TSpamFilterSpamwareWnd.h"
#include "TSpamFilterSPFWnd.h"
#include "TSslCertificatesNewDlg.h"
#include "TSslCertificatesShowDlg.h"
#include "TSslCertificatesViewDlg.h"
#include "TSslCertificatesWnd.h"
#include "TUserDirServiceDlg.h"
#include "TUserDlg.h"
#include "TUserWiz.h"
#include "TUserWnd.h"
#include "TUserFolderDlg.h"
#include "TUserExportDlg.h"
#include "TUserImportDlg.h"
#include "TUserImportLoginDlg.h"
#include "TUserLdapDlg.h"
#include "TVDlgColumns.h"

#include <QAccessible>
#include <QCheckBox>
#include <QSignalSpy>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_dialogforms {

namespace {

// Shortens the table entries below. The section windows (the Wnd classes and TStatusFormList) go
// through this wrapper, while dialogs and wizards are created directly. Whichever way is used, the
// entry has to hand back a newly allocated widget as a QWidget pointer, because the check box test
// takes ownership of it and deletes it.
template <class T>
using Built = BuiltWindowForm<T>;

// Every generated form of the sections and the foundation, and the
// foundation's and the launcher's hand-written dialogs, built on their own.
const FormCheck::FormList forms = {
    {"TAliasCheckAddressDlg", &FormCheck::build<TAliasCheckAddressDlg>},
    {"TAliasDlg", &FormCheck::build<TAliasDlg>},
    {"TAliasWnd", &FormCheck::build<Built<TAliasWnd>>},
    {"TAntivirDlg", &FormCheck::build<TAntivirDlg>},
    {"TAntivirEditValueDlg", &FormCheck::build<TAntivirEditValueDlg>},
    {"TAntivirUpdateInfoDlg", &FormCheck::build<TAntivirUpdateInfoDlg>},
    {"TAntivirWnd", &FormCheck::build<Built<TAntivirWnd>>},
    {"TArchivingWnd", &FormCheck::build<Built<TArchivingWnd>>},
    {"TAttachmentFilterDlg", &FormCheck::build<TAttachmentFilterDlg>},
    {"TAttachmentFilterWnd", &FormCheck::build<Built<TAttachmentFilterWnd>>},
    {"TBackupScheduleAdvancedDlg", &FormCheck::build<TBackupScheduleAdvancedDlg>},
    {"TBackupScheduleDirDlg", &FormCheck::build<TBackupScheduleDirDlg>},
    {"TBackupScheduleDlg", &FormCheck::build<TBackupScheduleDlg>},
    {"TBackupScheduleUserDlg", &FormCheck::build<TBackupScheduleUserDlg>},
    {"TBackupScheduleWnd", &FormCheck::build<Built<TBackupScheduleWnd>>},
    {"TDeliveryQueueOptionsWnd", &FormCheck::build<Built<TDeliveryQueueOptionsWnd>>},
    {"TDeliveryQueueSmtpWnd", &FormCheck::build<Built<TDeliveryQueueSmtpWnd>>},
    {"TDomainAddDlg", &FormCheck::build<TDomainAddDlg>},
    {"TDomainAdvancedDlg", &FormCheck::build<TDomainAdvancedDlg>},
    {"TDomainDlg", &FormCheck::build<TDomainDlg>},
    {"TDomainWnd", &FormCheck::build<Built<TDomainWnd>>},
    {"TEtrnOptionsWnd", &FormCheck::build<Built<TEtrnOptionsWnd>>},
    {"TEtrnServersDlg", &FormCheck::build<TEtrnServersDlg>},
    {"TEtrnServersWnd", &FormCheck::build<Built<TEtrnServersWnd>>},
    {"TDlgAbout", &FormCheck::build<TDlgAbout>},
    {"TDlgConnect", &FormCheck::build<TDlgConnect>},
    {"TDlgImportBookmarks", &FormCheck::build<TDlgImportBookmarks>},
    {"TDlgPassword", &FormCheck::build<TDlgPassword>},
    {"TDlgProperties", &FormCheck::build<TDlgProperties>},
    {"TDlgSave", &FormCheck::build<TDlgSave>},
    {"TDlgSettings", &FormCheck::build<TDlgSettings>},
    {"TFaxAdvancedWnd", &FormCheck::build<Built<TFaxAdvancedWnd>>},
    {"TFaxAuthorizationWnd", &FormCheck::build<Built<TFaxAuthorizationWnd>>},
    {"TFaxDevicesDlg", &FormCheck::build<TFaxDevicesDlg>},
    {"TFaxDevicesWiz", &FormCheck::build<TFaxDevicesWiz>},
    {"TFaxDevicesWnd", &FormCheck::build<Built<TFaxDevicesWnd>>},
    {"TFaxFontDlg", &FormCheck::build<TFaxFontDlg>},
    {"TFaxNumberEmailDlg", &FormCheck::build<TFaxNumberEmailDlg>},
    {"TFaxToEmailWnd", &FormCheck::build<Built<TFaxToEmailWnd>>},
    {"TFDlgAbout", &FormCheck::build<TFDlgAbout>},
    {"TFDlgConnect", &FormCheck::build<TFDlgConnect>},
    {"TFDlgLogEvent", &FormCheck::build<TFDlgLogEvent>},
    {"TFDlgLogRegExp", &FormCheck::build<TFDlgLogRegExp>},
    {"TFDlgLogRegExpEdit", &FormCheck::build<TFDlgLogRegExpEdit>},
    {"TFDlgLogSearch", &FormCheck::build<TFDlgLogSearch>},
    {"TFDlgLogSettings", &FormCheck::build<TFDlgLogSettings>},
    {"TFDlgLogView", &FormCheck::build<TFDlgLogView>},
    {"TFindUserDlg", &FormCheck::build<TFindUserDlg>},
    {"TGDlgChartAdmin", &FormCheck::build<TGDlgChartAdmin>},
    {"TGDlgIPs", &FormCheck::build<TGDlgIPs>},
    {"TGDlgTimeInt", &FormCheck::build<TGDlgTimeInt>},
    {"TGroupDlg", &FormCheck::build<TGroupDlg>},
    {"TGroupWiz", &FormCheck::build<TGroupWiz>},
    {"TGroupWnd", &FormCheck::build<Built<TGroupWnd>>},
    {"TInternetConnGeneralWnd", &FormCheck::build<Built<TInternetConnGeneralWnd>>},
    {"TInternetConnPriorityWnd", &FormCheck::build<Built<TInternetConnPriorityWnd>>},
    {"TMailAddressDlg", &FormCheck::build<TMailAddressDlg>},
    {"TMailingListDlg", &FormCheck::build<TMailingListDlg>},
    {"TMailingListWiz", &FormCheck::build<TMailingListWiz>},
    {"TMailingListWnd", &FormCheck::build<Built<TMailingListWnd>>},
    {"TPop3AccountsDlg", [] { return static_cast<QWidget *>(new TPop3AccountsDlg); }},
    {"TPop3AccountsWnd", [] { return static_cast<QWidget *>(new Built<TPop3AccountsWnd>); }},
    {"TPop3RulesDlg", [] { return static_cast<QWidget *>(new TPop3RulesDlg); }},
    {"TSchedulingDlg", &FormCheck::build<TSchedulingDlg>},
    {"TSelectGroupDlg", &FormCheck::build<TSelectGroupDlg>},
    {"TServiceDlg", &FormCheck::build<TServiceDlg>},
    {"TServicePortDlg", &FormCheck::build<TServicePortDlg>},
    {"TServiceRestartDlg", &FormCheck::build<TServiceRestartDlg>},
    {"TServiceWnd", &FormCheck::build<Built<TServiceWnd>>},
    {"TSmtpServerRelayWnd", &FormCheck::build<Built<TSmtpServerRelayWnd>>},
    {"TSmtpServerSecurityWnd", &FormCheck::build<Built<TSmtpServerSecurityWnd>>},
    {"TSpamFilterActionWnd", &FormCheck::build<Built<TSpamFilterActionWnd>>},
    {"TSpamFilterBlacklistDlg", &FormCheck::build<TSpamFilterBlacklistDlg>},
    {"TSpamFilterBlacklistWnd", &FormCheck::build<Built<TSpamFilterBlacklistWnd>>},
    {"TSpamFilterCallerIDWnd", &FormCheck::build<Built<TSpamFilterCallerIDWnd>>},
    {"TSpamFilterRatingDlg", &FormCheck::build<TSpamFilterRatingDlg>},
    {"TSpamFilterRatingRemoveDlg", &FormCheck::build<TSpamFilterRatingRemoveDlg>},
    {"TSpamFilterRatingWnd", &FormCheck::build<Built<TSpamFilterRatingWnd>>},
    {"TSpamFilterSPFWnd", &FormCheck::build<Built<TSpamFilterSPFWnd>>},
    {"TSslCertificatesNewDlg", &FormCheck::build<TSslCertificatesNewDlg>},
    {"TSslCertificatesShowDlg", &FormCheck::build<TSslCertificatesShowDlg>},
    {"TSslCertificatesViewDlg", &FormCheck::build<TSslCertificatesViewDlg>},
    {"TSslCertificatesWnd", &FormCheck::build<Built<TSslCertificatesWnd>>},
    {"TTemplateDlg", &FormCheck::build<TTemplateDlg>},
    {"TStatusFormList", &FormCheck::build<Built<TStatusFormList>>},
    {"TMailQueueWnd", &FormCheck::build<Built<TMailQueueWnd>>},
    {"TMessageQueueRemoveDlg", &FormCheck::build<TMessageQueueRemoveDlg>},
    {"TClusteringNodeListDlg", &FormCheck::build<TClusteringNodeListDlg>},
    {"TClusteringOptionsWnd", &FormCheck::build<Built<TClusteringOptionsWnd>>},
    {"TSpamFilterSpamwareWnd", &FormCheck::build<Built<TSpamFilterSpamwareWnd>>},
    {"TUserDirServiceDlg", &FormCheck::build<TUserDirServiceDlg>},
    {"TUserDlg", &FormCheck::build<TUserDlg>},
    {"TUserWiz", &FormCheck::build<TUserWiz>},
    {"TUserWnd", &FormCheck::build<Built<TUserWnd>>},
    {"TUserFolderDlg", &FormCheck::build<TUserFolderDlg>},
    {"TUserExportDlg", &FormCheck::build<TUserExportDlg>},
    {"TUserImportDlg", &FormCheck::build<TUserImportDlg>},
    {"TUserImportLoginDlg", &FormCheck::build<TUserImportLoginDlg>},
    {"TUserLdapDlg", &FormCheck::build<TUserLdapDlg>},
    {"TVDlgColumns", &FormCheck::build<TVDlgColumns>},
};

} // namespace

// Qt Test pairs each test slot with the slot of the same name plus _data, which supplies its rows,
// and then runs the test once per row. The two tests share no state: there are no member fields,
// and each row works on the forms table alone, so the rows can be run singly or in any order.
class TestDialogForms : public QObject
{
    Q_OBJECT

private slots:
    // Every label with a shortcut letter is tied to its field, every field
    // has a name for the screen reader, no two fields of a form share one
    // unless one label names both, and no label's letter stands twice.
    void labelsAndNames_data() { FormCheck::addFormRows(forms); }
    void labelsAndNames()
    {
        // The helper gets the whole table rather than one form; the data row being run decides
        // which entry it looks at. The rows must therefore come from the same table as the one
        // passed here.
        const QStringList faults = FormCheck::namingFaultsOfRow(forms);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A screen reader's Toggle of a check box is a click, as the mouse and
    // the Space key make it: a form that listens to clicked() hears of it.
    void checkBoxesToggleAsClicks_data() { FormCheck::addFormRows(forms); }
    void checkBoxesToggleAsClicks()
    {
        // The column holds a position in the forms table, not a name, and the name and type given
        // here must match the column that the data function added. Position 0 is
        // TAliasCheckAddressDlg and position 1 is TAliasDlg, so moving an entry changes its number
        // but not the way it is tested.
        QFETCH(int, form);
        // The second half of the pair is called to create the form. The pointer owns it until the
        // function returns, also when a failed check returns early, and the check boxes, being its
        // children, live just as long. The form is not shown by this test.
        const std::unique_ptr<QWidget> w(forms.at(form).second());
        QStringList faults;
        // The search goes through all levels of children, so boxes inside group boxes and tab
        // pages are found too. The list is made once, before the first toggle, and the toggles are
        // not undone: a later box meets the form as the earlier ones left it.
        for (QCheckBox *box : w->findChildren<QCheckBox *>()) {
            // This is asked when the box's turn comes, so a box that an earlier toggle has
            // disabled is skipped, and one that it has enabled is tested. A disabled box ignores
            // clicks and has no toggle to offer, which is not a fault.
            if (!box->isEnabled())
                continue;
            // The interface may be null, and so may its action part, so both are guarded before
            // use. Qt keeps the interface in its own cache and it must not be deleted here.
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
            QAccessibleActionInterface *actions = face ? face->actionInterface() : nullptr;
            // Without this check a missing action would show up below as zero clicks, which reads
            // like a toggle that bypasses clicked(). The separate message keeps the two cases
            // apart, and the loop goes on to the next box.
            if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction())) {
                faults << box->objectName() + QStringLiteral(": no Toggle action");
                continue;
            }
            // The state is read just before the action, since a handler of an earlier box may have
            // changed this one in the meantime.
            const bool was = box->isChecked();
            // The spy has to be connected before the action runs. It lives for one pass of the
            // loop, so its count starts at zero for each box.
            QSignalSpy clicks(box, &QAbstractButton::clicked);
            actions->doAction(QAccessibleActionInterface::toggleAction());
            // Both halves are needed. QAbstractButton emits clicked() for click() but not for
            // toggle() or setChecked(), so a box that is merely toggled changes its state with 0
            // clicks and is reported. A box that is clicked once but ends up as it was, say
            // because a handler sets it back, is reported as well. No events are processed in
            // between, so a click that arrives later counts as none.
            if (clicks.size() != 1 || box->isChecked() == was)
                faults << box->objectName() + QStringLiteral(": Toggle gave %1 clicks, checked %2 -> %3")
                                                  .arg(clicks.size())
                                                  .arg(was)
                                                  .arg(box->isChecked());
        }
        // The check stands after the loop because QVERIFY2 leaves the function when it fails;
        // inside the loop it would hide the faults of the remaining boxes. A form without check
        // boxes passes with an empty list.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// This stands inside the namespace so that the class can be named without a prefix. The .moc file
// is included after the namespace has closed: it holds the meta-object code that a Q_OBJECT class
// defined in a .cpp file needs, and refers to the class by its full name.
VARDO_TEST_MAIN(TestDialogForms)

} // namespace tst_dialogforms

#include "tst_dialogforms.moc"

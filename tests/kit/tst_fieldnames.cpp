/*
 * Checks how the input fields of a form get their accessible names from the labels, check boxes
 * and group boxes around them. Each test builds a small widget tree, links fields to the widget
 * that names them, through QLabel::setBuddy() or the "namedBy" property, calls
 * VFieldNames::nameFields() on the root, and reads accessibleName() back. The links must be in
 * place before that call.
 */
#include "TestMain.h"

#include "VFieldNames.h"
#include "VSpinBox.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_fieldnames {

namespace {

// Makes a child widget with the object name by which nameAfter() can refer to it. The parent owns
// the result, and a parent without a layout simply gets no layout entry. W needs a constructor
// that takes just the parent.
template <class W>
W *add(QWidget *parent, const QString &objectName)
{
    auto *w = new W(parent);
    w->setObjectName(objectName);
    if (parent->layout())
        parent->layout()->addWidget(w);
    return w;
}

// Stores the object name rather than a pointer, so it has to be spelled exactly as it was given to
// add().
void nameAfter(QWidget *field, const char *objectName)
{
    field->setProperty(VFieldNames::namedByProperty, QByteArray(objectName));
}

} // namespace

// The helpers build unshown widgets on the stack; their children go with them at the end of each
// test.
class TestFieldNames : public QObject
{
    Q_OBJECT

private slots:
    void plainName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("mnemonic and colon") << "&Host:" << "Host";
        QTest::newRow("mnemonic inside") << "Re&lay server port:" << "Relay server port";
        // In a widget text "&&" stands for one literal ampersand, so only a single "&" may be
        // dropped as a mnemonic mark.
        QTest::newRow("doubled ampersand") << "Save && close:" << "Save & close";
        QTest::newRow("markup") << "<b>Maximum</b> size:" << "Maximum size";
        // Line breaks count as spaces, runs shrink to one, and the colon goes although blanks
        // stand on both sides of it.
        QTest::newRow("spaces") << "  Delivery retry\n interval :  " << "Delivery retry interval";
        QTest::newRow("plain") << "Threshold score" << "Threshold score";
        QTest::newRow("empty") << "" << "";
    }
    void plainName()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(VFieldNames::plainName(text), name);
    }

    // A label names its buddy (a field or a check box without text of its
    // own) and, through "namedBy", the unit box beside it; a check box names
    // the field after it; a name the form set stays.
    void fieldsTakeTheTextThatNamesThem()
    {
        QWidget form;
        new QVBoxLayout(&form);
        auto *label = add<QLabel>(&form, "lblRetry");
        label->setText("Delivery &retry interval:");
        auto *retry = add<QLineEdit>(&form, "edRetry");
        label->setBuddy(retry);
        auto *unit = add<QComboBox>(&form, "cboRetry");
        // A label can have only one buddy, here the line edit, so the unit box has to refer to the
        // label through the property.
        nameAfter(unit, "lblRetry");
        auto *check = add<QCheckBox>(&form, "chkLimit");
        check->setText("Limit message size to:");
        auto *limit = add<QLineEdit>(&form, "edLimit");
        nameAfter(limit, "chkLimit");
        auto *own = add<QLineEdit>(&form, "edOwn");
        own->setAccessibleName("Own name");
        // Nothing refers to this field, so its name must stay empty and not be borrowed from a
        // neighbour.
        auto *nameless = add<QLineEdit>(&form, "edNameless");
        auto *monday = add<QCheckBox>(&form, "chkMon");
        auto *mon = add<QLabel>(&form, "lbMon");
        mon->setText("Mon");
        mon->setBuddy(monday);

        VFieldNames::nameFields(&form);
        QCOMPARE(retry->accessibleName(), QStringLiteral("Delivery retry interval"));
        QCOMPARE(unit->accessibleName(), QStringLiteral("Delivery retry interval"));
        QCOMPARE(limit->accessibleName(), QStringLiteral("Limit message size to"));
        QCOMPARE(own->accessibleName(), QStringLiteral("Own name"));
        QCOMPARE(nameless->accessibleName(), QString());
        QCOMPARE(monday->accessibleName(), QStringLiteral("Mon"));
        // Both ways of linking, buddy and property, lead back to the same label.
        QCOMPARE(VFieldNames::namingWidget(unit), label);
        QCOMPARE(VFieldNames::namingWidget(retry), label);
    }

    // Two fields named alike by different widgets carry the titles of their
    // group boxes; the kit's spin box and its editor get the same name.
    void groupBoxesTellLikeNamesApart()
    {
        QWidget form;
        new QVBoxLayout(&form);
        QList<QLineEdit *> edits;
        // Both rounds reuse the same object names and the same check box text, so the two fields
        // would be called alike without the box titles.
        for (const char *title : {"If the score is high", "If a rule rejected it"}) {
            auto *box = add<QGroupBox>(&form, QString::fromLatin1(title));
            box->setTitle(QString::fromLatin1(title));
            new QVBoxLayout(box);
            auto *check = add<QCheckBox>(box, "chkForward");
            check->setText("Forward the message to email address:");
            edits << add<QLineEdit>(box, "edForward");
            nameAfter(edits.last(), "chkForward");
        }
        auto *label = add<QLabel>(&form, "lblScore");
        label->setText("Threshold score:");
        // Gets its object name in the constructor and is not added to the layout; being a child of
        // the form is enough.
        auto *score = new VSpinBox(&form, "spnScore");
        label->setBuddy(score);

        VFieldNames::nameFields(&form);
        QCOMPARE(edits.at(0)->accessibleName(),
                 QStringLiteral("If the score is high: Forward the message to email address"));
        QCOMPARE(edits.at(1)->accessibleName(),
                 QStringLiteral("If a rule rejected it: Forward the message to email address"));
        // What a screen reader is told: the field, not its group box.
        QAccessibleInterface *forward = QAccessible::queryAccessibleInterface(edits.at(1));
        QVERIFY(forward);
        QCOMPARE(forward->text(QAccessible::Name),
                 QStringLiteral("If a rule rejected it: Forward the message to email address"));
        // No other field shares this name, so it gets no group prefix.
        QCOMPARE(score->accessibleName(), QStringLiteral("Threshold score"));
        QCOMPARE(score->editor()->accessibleName(), QStringLiteral("Threshold score"));
        // The outer spin box counts as the field and its inner editor does not, although both
        // carry the name.
        QVERIFY(VFieldNames::isField(score));
        QVERIFY(!VFieldNames::isField(score->editor()));
    }

    // A dialog built inside a form names its own fields.
    void nestedWindowsAreLeftToThemselves()
    {
        // The dialog is a child of the form but a window of its own. Naming the form must pass
        // over it, and the same edit gets its name once the dialog itself is the root.
        QWidget form;
        auto *dialog = new QDialog(&form);
        auto *label = new QLabel(QStringLiteral("Name:"), dialog);
        auto *edit = new QLineEdit(dialog);
        label->setBuddy(edit);
        VFieldNames::nameFields(&form);
        QCOMPARE(edit->accessibleName(), QString());
        VFieldNames::nameFields(dialog);
        QCOMPARE(edit->accessibleName(), QStringLiteral("Name"));
    }
};

VARDO_TEST_MAIN(TestFieldNames)

} // namespace tst_fieldnames

#include "tst_fieldnames.moc"

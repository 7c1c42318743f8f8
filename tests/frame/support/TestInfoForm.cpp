/*
 * Declares its load done at once and passes that on to the main window, if that is an
 * FMainWindowEx.
 */
#include "TestInfoForm.h"

#include "FMainWindowEx.h"
#include "UtGlobals.h"

TestInfoForm::TestInfoForm(QWidget *parent)
    : VForm(parent, "TestInfoForm")
{
    if (auto *main = qobject_cast<FMainWindowEx *>(utMainWnd()))
        connect(this, &TestInfoForm::signalInfoLoaded, main, &FMainWindowEx::slotInfoLoaded);
}

void TestInfoForm::loadData(bool)
{
    dataLoaded();
    emit signalInfoLoaded();
}

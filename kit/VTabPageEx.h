#pragma once

#include "VForm.h"
#include "VTabPage.h"

// A page of a tabbed window: a view (T derives from VForm) with the page
// bookkeeping. n only tells instances apart. The leave question goes to the
// tabbed window that owns the page.
template <class T, int n>
class VTabPageEx : public T, public VTabPage
{
public:
    explicit VTabPageEx(QWidget *parent = nullptr, const char *name = nullptr)
        : T(parent, name), m_ownerForm(qobject_cast<VForm *>(parent))
    {
    }

    bool forceApplyChanges(bool *applied) override
    {
        if (m_ownerForm)
            return m_ownerForm->forceApplyChanges(applied);
        return T::forceApplyChanges(applied);
    }

    int countTables() const override { return 100; }

protected:
    void pageLoaded() override { m_pageState = Loaded; }

    VForm *m_ownerForm;
};

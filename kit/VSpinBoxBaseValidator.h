#pragma once

#include "UtNumValidator.h"

#include <QPointer>
#include <QValidator>

class VSpinBoxBase;

// The editor's validator of a spin box: strips the spin box's prefix and
// suffix and asks the number check about the rest. The number check is the
// integer rule over the whole int range, or the inner validator a decimal
// spin box installs. The spin box's own range is not enforced here: a text
// out of range can be typed and shows in the error colour.
class VSpinBoxBaseValidator : public QValidator
{
    Q_OBJECT

public:
    VSpinBoxBaseValidator(VSpinBoxBase *spinBox, const char *name = nullptr);

    State validate(QString &text, int &pos) const override;
    void fixup(QString &) const override {}

    // Null: the integer rule.
    void setInner(const QValidator *inner) { m_inner = inner; }
    const QValidator *inner() const { return m_inner; }

private:
    State number(QString &text, int &pos) const;

    VSpinBoxBase *m_spinBox;
    UtNumValidator<int> m_int;
    QPointer<const QValidator> m_inner;
};

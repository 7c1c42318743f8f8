/*
 * A validator set at construction filters input, so refused pastes raise pasteRefused().
 */
#include "VIPEdit.h"

#include "UtIPValidator.h"

VIPEdit::VIPEdit(QWidget *parent, const char *name)
    : VLineEdit(parent, name),
      m_validator(new UtIPValidator(parent ? static_cast<QObject *>(parent) : this))
{
    setValidator(m_validator);
}

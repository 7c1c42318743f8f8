#pragma once

#include "VComboBox.h"

// The typed value of a VComboBox item. The combo owns it; readers cast the
// item's value down with dynamic_cast and read m_value. A DBRow* value does
// not own its row.
template<typename T>
class VpbUserValue : public VComboBox::UserValue
{
public:
    explicit VpbUserValue(T value) : m_value(std::move(value)) {}

    T m_value;
};

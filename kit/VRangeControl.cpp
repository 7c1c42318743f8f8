/*
 * Holds an integer inside a range and tells subclasses of changes through virtual hooks. Each new
 * value passes through bound(), and the members are stored before a hook runs, so a hook reads the
 * new state.
 */
#include "VRangeControl.h"

VRangeControl::VRangeControl() : VRangeControl(0, 99, 1, 10, 0) {}

VRangeControl::VRangeControl(int minValue, int maxValue, int lineStep, int pageStep, int value)
    : m_min(minValue), m_max(maxValue < minValue ? minValue : maxValue), m_line(lineStep),
      m_page(pageStep), m_value(0)
{
    m_value = bound(value);
}

VRangeControl::~VRangeControl() = default;

int VRangeControl::bound(long long value) const
{
    if (value < m_min)
        return m_min;
    if (value > m_max)
        return m_max;
    return int(value);
}

void VRangeControl::setValue(int value)
{
    const int v = bound(value);
    if (v == m_value)
        return;
    m_value = v;
    valueChange();
}

// The sum is formed in 64 bits, so 2147483647 plus 1 is clamped to the maximum instead of
// overflowing.
void VRangeControl::addLine()
{
    setValue(bound(static_cast<long long>(m_value) + m_line));
}

void VRangeControl::subtractLine()
{
    setValue(bound(static_cast<long long>(m_value) - m_line));
}

void VRangeControl::addPage()
{
    setValue(bound(static_cast<long long>(m_value) + m_page));
}

void VRangeControl::subtractPage()
{
    setValue(bound(static_cast<long long>(m_value) - m_page));
}

void VRangeControl::setRange(int minValue, int maxValue)
{
    if (maxValue < minValue)
        maxValue = minValue;
    if (minValue == m_min && maxValue == m_max)
        return;
    m_min = minValue;
    m_max = maxValue;
    // rangeChange() still sees the old value. Going from 0..99 to 0..20 with value 50, it reads
    // 50; then the value becomes 20 and valueChange() follows.
    const int v = bound(m_value);
    rangeChange();
    if (v != m_value) {
        m_value = v;
        valueChange();
    }
}

void VRangeControl::setSteps(int lineStep, int pageStep)
{
    if (lineStep == m_line && pageStep == m_page)
        return;
    m_line = lineStep < 0 ? -lineStep : lineStep;
    m_page = pageStep < 0 ? -pageStep : pageStep;
    stepChange();
}

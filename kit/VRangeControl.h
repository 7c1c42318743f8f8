#pragma once

// A bounded integer value with a line and a page step. Setting the value
// clamps it into [minValue, maxValue] and calls valueChange() when it
// changed; changing a bound calls rangeChange() (and valueChange() when the
// value had to follow).
class VRangeControl
{
public:
    VRangeControl();
    VRangeControl(int minValue, int maxValue, int lineStep, int pageStep, int value);
    virtual ~VRangeControl();

    int value() const { return m_value; }
    void setValue(int value);
    void addLine();
    void subtractLine();
    void addPage();
    void subtractPage();

    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue) { setRange(minValue, m_max < minValue ? minValue : m_max); }
    void setMaxValue(int maxValue) { setRange(m_min > maxValue ? maxValue : m_min, maxValue); }

    int lineStep() const { return m_line; }
    int pageStep() const { return m_page; }
    void setSteps(int lineStep, int pageStep);

    int bound(long long value) const;

protected:
    virtual void valueChange() {}
    virtual void rangeChange() {}
    virtual void stepChange() {}

private:
    int m_min;
    int m_max;
    int m_line;
    int m_page;
    int m_value;
};

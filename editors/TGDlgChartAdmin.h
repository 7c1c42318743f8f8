#pragma once

#include "ui_TGDlgChartAdmin.h"

#include <QDialog>

#include <array>

class QButtonGroup;

// The generated form of the chart settings dialog.
class TGDlgChartAdmin : public QDialog, public Ui::TGDlgChartAdmin
{
    Q_OBJECT

public:
    static constexpr int Lines = 10;

    explicit TGDlgChartAdmin(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Line n (0 to 9): its check box and its colour combo.
    QCheckBox *lineBox(int n) const { return m_lineBoxes.at(size_t(n)); }
    QComboBox *lineCombo(int n) const { return m_lineCombos.at(size_t(n)); }
    QButtonGroup *timeGroup() const { return m_timeGroup; }

protected slots:
    virtual void languageChange();

private:
    std::array<QCheckBox *, Lines> m_lineBoxes{};
    std::array<QComboBox *, Lines> m_lineCombos{};
    QButtonGroup *m_timeGroup = nullptr;
};

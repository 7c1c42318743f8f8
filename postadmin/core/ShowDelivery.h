#pragma once

#include <QString>

// Texts of the server procedure "ShowDelivery()".
class ShowDelivery
{
public:
    ShowDelivery() = delete;

    // Stage of a delivery task.
    static const QString &textStatus(unsigned int status);
};

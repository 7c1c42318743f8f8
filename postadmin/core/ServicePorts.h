#pragma once

#include <QString>

// Texts and values of the service port list.
class ServicePorts
{
public:
    ServicePorts() = delete;

    // Shown in place of valAllAddresses.
    static const QString &textAllAddresses();

    // The listen address that stands for all addresses.
    static const QString valAllAddresses;
};

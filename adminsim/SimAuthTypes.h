#pragma once

#include <QList>
#include <QPair>
#include <QString>

class SimEngine;

// The server function "get_auth_types()": the authentication methods the
// server offers, columns "ID" (integer) and "Name" (string). Besides the
// methods the console translates it names one the console does not know.
class SimAuthTypes
{
public:
    static void install(SimEngine &engine);

    // The rows the function answers, in order.
    static QList<QPair<int, QString>> methods();
};

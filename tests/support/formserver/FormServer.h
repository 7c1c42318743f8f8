#pragma once

// The stand-in server with the tables the form tests use ("T" keyed by
// Name and Domain, "Rules", "Plain" without a key) and a registered
// connection to it. Tests record the dialog seam with SeamRecorder and wait
// with waitUntil.

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "SeamRecorder.h"
#include "WaitUntil.h"

#include <QStringList>

#include <memory>

struct FormServer
{
    FormServer();
    ~FormServer();

    // Starts the server, connects (admin or the read-only login) and
    // registers the connection as the application's one connection.
    bool start(bool readOnly = false, QString *error = nullptr);
    // Replaces the connection by a new one with the given login.
    bool reconnect(bool readOnly, QString *error = nullptr);
    void stop();

    // The table's rows as "v1|v2|..." in the catalogue's column order, sorted.
    QStringList rowTexts(const QString &table);

    AdminSimFixture sim;
    std::unique_ptr<DBConn> conn;
};

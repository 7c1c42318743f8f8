#pragma once

#include <QList>
#include <QString>

#include <functional>

class SimEngine;

// The server side of the console's areas: each area's tables, procedures
// and sample steps come from one function install<Area>(SimEngine &) in
// adminsim/sections/Sim<Area>.*, listed once in SimSections.cpp.
namespace SimSections {

struct Area
{
    QString name;
    std::function<void(SimEngine &engine)> install;
};

// The areas in the order they are installed: the fixed list, then the
// areas tests registered.
QList<Area> areas();

// Tests register areas of their own here; engines made afterwards install
// them after the fixed list (an area of the same name is replaced).
void addTestArea(const Area &area);
void clearTestAreas();

} // namespace SimSections

// Installs every area into the engine, each with the engine's declaring
// area set to its name. The engine's constructor calls it once.
void installSections(SimEngine &engine);

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Syntax tree of one statement of the administration dialect.
struct SimStatement
{
    enum class Kind { Select, SelectCount, Call, Insert, Update, Delete };

    // A value literal: quoted text, a bare word, or an id list in braces.
    struct Literal
    {
        enum class Form { Quoted, Bare, List };
        Form form = Form::Quoted;
        QString text;       // Quoted and Bare
        QStringList items;  // List
        bool operator==(const Literal &) const = default;
    };

    // "name = literal": an assignment of a set clause, one term of a
    // condition, or one control option.
    struct Pair
    {
        QString name;
        Literal value;
        bool operator==(const Pair &) const = default;
    };

    Kind kind = Kind::Select;
    QString target;          // table or procedure name as written
    bool allColumns = false; // select *
    QStringList columns;     // select list
    QList<Literal> args;     // procedure arguments
    QList<Pair> assignments; // set clause
    QList<Pair> conditions;  // where clause, joined by "and"
    QList<Pair> controls;    // controls options
    bool hasWhere = false;

    bool isWrite() const
    {
        return kind == Kind::Insert || kind == Kind::Update || kind == Kind::Delete;
    }
    // The words adminsim's own log uses for the statement kind.
    QString kindName() const;
    // A client's own mark in a select list: an empty integer column of the
    // answer, never stored, and no name anywhere else.
    static QLatin1StringView clientMark() { return QLatin1StringView("***IsChecked***"); }
};

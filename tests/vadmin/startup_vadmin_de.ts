<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>VSApplication</name>
    <message>
        <source>Vardo Administration Console</source>
        <translation>Vardo Verwaltungskonsole</translation>
    </message>
</context>
<context>
    <name>ArgManager</name>
    <message>
        <source>Vardo Administration Console Version</source>
        <translation>Vardo Verwaltungskonsole – Version</translation>
    </message>
</context>
</TS>

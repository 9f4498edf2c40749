<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>board_text</name>
    <message numerus="yes">
        <source>%1, %n second(s)</source>
        <translation>
            <numerusform>%1, %n second</numerusform>
            <numerusform>%1, %n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>column %1, total %2, %n blib(s), strikes %3</source>
        <translation>
            <numerusform>column %1, total %2, %n blib, strikes %3</numerusform>
            <numerusform>column %1, total %2, %n blibs, strikes %3</numerusform>
        </translation>
    </message>
</context>
</TS>

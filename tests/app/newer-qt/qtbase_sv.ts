<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Stands in for a newer Swedish Qt catalogue than Debian 12's: it has one of the texts our
     additions fill in, worded its own way. -->
<TS version="2.1" language="sv_SE" sourcelanguage="en">
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>Sök i:</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TFrm_Principal</name>
    <message>
        <location filename="../app/U_Principal.cpp" line="67"/>
        <source>quenteliston - Visualizador gráfico para autómatas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/U_Principal.cpp" line="95"/>
        <source>&amp;Comunicación</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/U_Principal.cpp" line="97"/>
        <source>&amp;PLCSim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/U_Principal.cpp" line="99"/>
        <source>&amp;Ayuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/U_Principal.cpp" line="101"/>
        <source>Ayuda &amp;online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/U_Principal.cpp" line="104"/>
        <source>Acerca de...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/U_Principal.cpp" line="108"/>
        <source>&amp;Salir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/U_Principal.cpp" line="119"/>
        <source>Digital</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/U_Principal.cpp" line="124"/>
        <source>Analógico</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tfrm_acercade</name>
    <message>
        <location filename="../app/u_acercade.cpp" line="34"/>
        <source>Acerca de...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/u_acercade.cpp" line="39"/>
        <source>O.K.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/u_acercade.cpp" line="48"/>
        <source>Visor gráfico </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/u_acercade.cpp" line="50"/>
        <source>Visualización de datos para PLCs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/u_acercade.cpp" line="51"/>
        <source>Desarrollado por</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/u_acercade.cpp" line="52"/>
        <source>el equipo de quenteliston</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name></name>
    <message id="u_configuracion.rsladireccinip">
        <source>La Dirección IP no es válida</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="u_configuracion.rsnopuedoestab">
        <source>No puedo establecer conexión...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="u_configuracion.rsconectandoco">
        <source>Conectando con </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="u_configuracion.rsonexinokcrea">
        <source>Conexión O.K. creando interface...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="u_configuracion.rsinicializaci">
        <source>Inicialización do adaptador O.K. creando conexión...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="u_configuracion.rsproblemasenl">
        <source>Problemas en la conexión...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="u_configuracion.rsconexincorre">
        <source>Conexión correcta. Listo para operar...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

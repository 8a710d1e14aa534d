<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
<context>
    <name></name>
    <message id="u_configuracion.rsladireccinip">
        <source>La Dirección IP no es válida</source>
        <translation>The IP address is not valid</translation>
    </message>
    <message id="u_configuracion.rsnopuedoestab">
        <source>No puedo establecer conexión...</source>
        <translation>Cannot establish a connection...</translation>
    </message>
    <message id="u_configuracion.rsconectandoco">
        <source>Conectando con </source>
        <translation>Connecting to </translation>
    </message>
    <message id="u_configuracion.rsonexinokcrea">
        <source>Conexión O.K. creando interface...</source>
        <translation>Connection O.K., creating interface...</translation>
    </message>
    <message id="u_configuracion.rsinicializaci">
        <source>Inicialización do adaptador O.K. creando conexión...</source>
        <translation>Adapter initialised O.K., creating connection...</translation>
    </message>
    <message id="u_configuracion.rsproblemasenl">
        <source>Problemas en la conexión...</source>
        <translation>Problems with the connection...</translation>
    </message>
    <message id="u_configuracion.rsconexincorre">
        <source>Conexión correcta. Listo para operar...</source>
        <translation>Connection correct. Ready to operate...</translation>
    </message>
</context>
</TS>

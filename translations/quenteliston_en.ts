<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>SamplingPage</name>
    <message>
        <source>El valor máximo debe ser mayor que el mínimo</source>
        <translation>The maximum must be greater than the minimum</translation>
    </message>
    <message>
        <source>El valor mínimo debe ser menor que el valor máximo</source>
        <translation>The minimum must be less than the maximum</translation>
    </message>
    <message>
        <source>No existe ninguna conexión activa.<byte value="xd"/>
Establezca primero una conexión con un PLC</source>
        <translation>There is no active connection.<byte value="xd"/>
Connect to a PLC first</translation>
    </message>
    <message>
        <source>Atención</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>El archivo ya existe. Desea sobreescribirlo?
<byte value="xd"/>En caso contrario se añadirá el contenido al archivo</source>
        <translation>The file already exists. Overwrite it?
<byte value="xd"/>Otherwise the new data is appended to the file</translation>
    </message>
    <message>
        <source>Archivos csv |*.csv</source>
        <translation>CSV files |*.csv</translation>
    </message>
</context>
<context>
    <name>TFrm_Principal</name>
    <message>
        <source>quenteliston - Visualizador gráfico para autómatas</source>
        <translation>quenteliston - Trend viewer for PLCs</translation>
    </message>
    <message>
        <source>&amp;Comunicación</source>
        <translation>&amp;Communication</translation>
    </message>
    <message>
        <source>&amp;PLCSim</source>
        <translation>&amp;PLCSim</translation>
    </message>
    <message>
        <source>&amp;Ayuda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Ayuda &amp;online</source>
        <translation>Online &amp;help</translation>
    </message>
    <message>
        <source>Acerca de...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>&amp;Salir</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Digital</source>
        <translation>Digital</translation>
    </message>
    <message>
        <source>Analógico</source>
        <translation>Analog</translation>
    </message>
    <message>
        <source>Ca&amp;mbiar todos</source>
        <translation>Change &amp;all</translation>
    </message>
    <message>
        <source>Ya se está ejecutando QuorToPLCSim</source>
        <translation>QuorToPLCSim is already running</translation>
    </message>
</context>
<context>
    <name>Tfrm_acercade</name>
    <message>
        <source>Acerca de...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>O.K.</source>
        <translation>O.K.</translation>
    </message>
    <message>
        <source>Visor gráfico </source>
        <translation>Trend viewer </translation>
    </message>
    <message>
        <source>Visualización de datos para PLCs</source>
        <translation>Data display for PLCs</translation>
    </message>
    <message>
        <source>Desarrollado por</source>
        <translation>Developed by</translation>
    </message>
    <message>
        <source>el equipo de quenteliston</source>
        <translation>the quenteliston team</translation>
    </message>
</context>
<context>
    <name>Ui_TabAnaloxico</name>
    <message>
        <source>Canal %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Área</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Nº</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Direc.</source>
        <translation>Addr.</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Y Axis</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Guardar datos</source>
        <translation>Record data</translation>
    </message>
    <message>
        <source>Start/Stop</source>
        <translation>Start/Stop</translation>
    </message>
</context>
<context>
    <name>Ui_TabDixital</name>
    <message>
        <source>Canal %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>Área</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>Bit</source>
        <translation>Bit</translation>
    </message>
    <message>
        <source>Guardar datos</source>
        <translation>Record data</translation>
    </message>
    <message>
        <source>Start/Stop</source>
        <translation>Start/Stop</translation>
    </message>
</context>
<context>
    <name>Ui_frm_configuracion</name>
    <message>
        <source>Configuración PLC</source>
        <translation>PLC settings</translation>
    </message>
    <message>
        <source>Driver:</source>
        <translation>Driver:</translation>
    </message>
    <message>
        <source>PLC IP:</source>
        <translation>PLC IP:</translation>
    </message>
    <message>
        <source>Puerto:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>&amp;Aceptar</source>
        <translation>&amp;Accept</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
</TS>

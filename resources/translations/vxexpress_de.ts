<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Artwork</name>
    <message>
        <source>the easy way to the Web!</source>
        <comment>product/tagline</comment>
        <translation>der einfache Weg ins Web!</translation>
    </message>
    <message>
        <source>choose</source>
        <comment>toolbar/steps</comment>
        <translation>wählen</translation>
    </message>
    <message>
        <source>your page</source>
        <comment>toolbar/steps</comment>
        <translation>Ihre Seite</translation>
    </message>
    <message>
        <source>build</source>
        <comment>toolbar/steps</comment>
        <translation>bauen</translation>
    </message>
    <message>
        <source>view</source>
        <comment>toolbar/steps</comment>
        <translation>ansehen</translation>
    </message>
    <message>
        <source>send</source>
        <comment>toolbar/steps</comment>
        <translation>senden</translation>
    </message>
    <message>
        <source>to the net</source>
        <comment>toolbar/steps</comment>
        <translation>ins Netz</translation>
    </message>
    <message>
        <source>send</source>
        <comment>toolbar/pluginStep4</comment>
        <translation>senden</translation>
    </message>
    <message>
        <source>to Vornix</source>
        <comment>toolbar/pluginStep4</comment>
        <translation>an Vornix</translation>
    </message>
    <message>
        <source>plug-in</source>
        <comment>toolbar/pluginNote</comment>
        <translation>Plug-in</translation>
    </message>
    <message>
        <source>Paragraph</source>
        <comment>bricks/names</comment>
        <translation>Absatz</translation>
    </message>
    <message>
        <source>Link</source>
        <comment>bricks/names</comment>
        <translation>Link</translation>
    </message>
    <message>
        <source>Image</source>
        <comment>bricks/names</comment>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Heading</source>
        <comment>bricks/names</comment>
        <translation>Überschrift</translation>
    </message>
    <message>
        <source>E-mail</source>
        <comment>bricks/names</comment>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Line</source>
        <comment>bricks/names</comment>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>bricks/names</comment>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Paragraph</source>
        <comment>bricks/titles</comment>
        <translation>Absatz</translation>
    </message>
    <message>
        <source>Link</source>
        <comment>bricks/titles</comment>
        <translation>Link</translation>
    </message>
    <message>
        <source>Image</source>
        <comment>bricks/titles</comment>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Heading</source>
        <comment>bricks/titles</comment>
        <translation>Überschrift</translation>
    </message>
    <message>
        <source>E-mail Link</source>
        <comment>bricks/titles</comment>
        <translation>E-Mail-Link</translation>
    </message>
    <message>
        <source>Line</source>
        <comment>bricks/titles</comment>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>bricks/titles</comment>
        <translation>Klang</translation>
    </message>
    <message>
        <source>your page</source>
        <comment>web/yourPage</comment>
        <translation>Ihre Seite</translation>
    </message>
    <message>
        <source>free pictures</source>
        <comment>web/partners/*/tagline</comment>
        <translation>Gratis-Bilder</translation>
    </message>
    <message>
        <source>web hosting</source>
        <comment>web/partners/*/tagline</comment>
        <translation>Webhosting</translation>
    </message>
    <message>
        <source>Good on ya,</source>
        <comment>splash/greeting</comment>
        <translation>Na dann,</translation>
    </message>
    <message>
        <source>mate!</source>
        <comment>splash/greeting</comment>
        <translation>auf geht’s</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>wizards/style</comment>
        <translation>Stil-</translation>
    </message>
    <message>
        <source>Wizard</source>
        <comment>wizards/style</comment>
        <translation>Assistent</translation>
    </message>
    <message>
        <source>Server</source>
        <comment>wizards/server</comment>
        <translation>Server-</translation>
    </message>
    <message>
        <source>Wizard</source>
        <comment>wizards/server</comment>
        <translation>Assistent</translation>
    </message>
    <message>
        <source>You&apos;re on</source>
        <comment>joy</comment>
        <translation>Sie sind</translation>
    </message>
    <message>
        <source>the Web!</source>
        <comment>joy</comment>
        <translation>im Web!</translation>
    </message>
</context>
<context>
    <name>ChooseStep</name>
    <message>
        <source>Welcome to Vornix Express, the easy way to the Web!</source>
        <translation>Willkommen bei Vornix Express, dem einfachen Weg ins Web!</translation>
    </message>
    <message>
        <source>You can choose a pre-designed page template below, or skip straight to &apos;build your page&apos; and design your page from scratch.  (You can change any page, any time, by moving WebBlocks.)</source>
        <translation>Wählen Sie unten eine fertig gestaltete Seitenvorlage oder springen Sie direkt zu „Seite bauen“ und gestalten Sie Ihre Seite von Grund auf. (Sie können jede Seite jederzeit ändern, indem Sie Web-Bausteine verschieben.)</translation>
    </message>
    <message>
        <source> Web Pages:</source>
        <translation> Webseiten:</translation>
    </message>
    <message>
        <source>Select your file to open.</source>
        <translation>Wählen Sie die Datei, die Sie öffnen möchten.</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Vorschau:</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>cannot open: %1</source>
        <translation>kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>not a Vornix Express file: %1</source>
        <translation>keine Vornix-Express-Datei: %1</translation>
    </message>
    <message>
        <source>warning: %1 ends early; %2 blocks read</source>
        <translation>Warnung: %1 endet vorzeitig; %2 Bausteine gelesen</translation>
    </message>
    <message>
        <source>block %1</source>
        <translation>Baustein %1</translation>
    </message>
    <message>
        <source>style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>HTML line %1</source>
        <translation>HTML-Zeile %1</translation>
    </message>
    <message>
        <source>usage: vxexpress-cli %1</source>
        <translation>Aufruf: vxexpress-cli %1</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>cannot write the output</source>
        <translation>die Ausgabe kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>warning: %1 ends early (%2); %3 blocks read</source>
        <translation>Warnung: %1 endet vorzeitig (%2); %3 Bausteine gelesen</translation>
    </message>
    <message>
        <source>usage: vxexpress-cli servers</source>
        <translation>Aufruf: vxexpress-cli servers</translation>
    </message>
    <message>
        <source>: cannot read the password file %1</source>
        <translation>: die Passwortdatei %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>: the password file %1 belongs to another user; use a file of your own</source>
        <translation>: die Passwortdatei %1 gehört einem anderen Benutzer; verwenden Sie eine eigene Datei</translation>
    </message>
    <message>
        <source>: the password file %1 is open to other users (mode %2); make it yours alone with chmod 600 %1</source>
        <translation>: die Passwortdatei %1 ist für andere Benutzer offen (Modus %2); machen Sie sie mit chmod 600 %1 zu Ihrer allein</translation>
    </message>
    <message>
        <source>vxexpress-cli: unknown command: %1</source>
        <translation>vxexpress-cli: unbekannter Befehl: %1</translation>
    </message>
    <message>
        <source>usage: vxexpress-cli COMMAND [ARGS]; commands:</source>
        <translation>Aufruf: vxexpress-cli BEFEHL [ARGUMENTE]; Befehle:</translation>
    </message>
</context>
<context>
    <name>EditorExport</name>
    <message>
        <source>The HTML file %1 already exists. Do you wish to overwrite it?</source>
        <translation>Die HTML-Datei %1 gibt es bereits. Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>The HTML file %1 has been created and can now be opened within Vornix Professional.<byte value="xd"/>
Any related images have been copied to the %2 directory.</source>
        <translation>Die HTML-Datei %1 wurde erstellt und kann jetzt in Vornix Professional geöffnet werden.<byte value="xd"/>
Zugehörige Bilder wurden in das Verzeichnis %2 kopiert.<byte value="xd"/>
Zugehörige Bilder wurden in das Verzeichnis %2 kopiert.<byte value="xd"/>
Zugehörige Bilder wurden in das Verzeichnis %2 kopiert.</translation>
    </message>
    <message>
        <source>The backround image %1 has been copied to the %2 directory.</source>
        <translation>Das Hintergrundbild %1 wurde in das Verzeichnis %2 kopiert.</translation>
    </message>
</context>
<context>
    <name>SendStep</name>
    <message>
        <source> WWW Server to Upload to:</source>
        <translation> WWW-Server zum Hochladen:</translation>
    </message>
    <message>
        <source>Edit WWW Server List</source>
        <translation>Serverliste bearbeiten</translation>
    </message>
    <message>
        <source>Files to upload to the server:</source>
        <translation>Dateien zum Hochladen:</translation>
    </message>
    <message>
        <source>Send every file</source>
        <translation>Alle Dateien senden</translation>
    </message>
    <message>
        <source>Insert Vornix Express Logo</source>
        <translation>Vornix-Express-Logo einfügen</translation>
    </message>
    <message>
        <source>Now that you have completed your Web Page, you can upload it to your Web Server.  Once you have chosen your WWW server to upload to, simply click on the flashing Web Page and your page will be transferred to the internet.</source>
        <translation>Ihre Webseite ist fertig, jetzt können Sie sie auf Ihren Webserver hochladen. Wählen Sie den WWW-Server, auf den sie soll, und klicken Sie dann einfach auf die blinkende Webseite: Ihre Seite wird ins Internet übertragen.</translation>
    </message>
    <message>
        <source>Rotate Web</source>
        <translation>Web drehen</translation>
    </message>
    <message>
        <source>Click the logo to visit  Vantrel</source>
        <translation>Ein Klick aufs Logo führt zu  Vantrel</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Next &gt;&amp;&gt;</source>
        <comment>0</comment>
        <translation>Weiter &gt;&amp;&gt;</translation>
    </message>
    <message>
        <source>&amp;&lt;&lt; Back</source>
        <comment>1</comment>
        <translation>&amp;&lt;&lt; Zurück</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <comment>2</comment>
        <translation>&amp;Erweitert</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <comment>3</comment>
        <translation>&amp;Fertigstellen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <comment>4</comment>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <comment>5</comment>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <comment>6</comment>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <comment>7</comment>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>8</comment>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <comment>9</comment>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Left</source>
        <comment>13</comment>
        <translation>Left</translation>
    </message>
    <message>
        <source>Center</source>
        <comment>14</comment>
        <translation>Center</translation>
    </message>
    <message>
        <source>Right</source>
        <comment>15</comment>
        <translation>Right</translation>
    </message>
    <message>
        <source>6 (Thickest)</source>
        <comment>17</comment>
        <translation>6 (am dicksten)</translation>
    </message>
    <message>
        <source>5 (Thicker)</source>
        <comment>18</comment>
        <translation>5 (dicker)</translation>
    </message>
    <message>
        <source>4 (Thick)</source>
        <comment>19</comment>
        <translation>4 (dick)</translation>
    </message>
    <message>
        <source>3 (Thin)</source>
        <comment>20</comment>
        <translation>3 (dünn)</translation>
    </message>
    <message>
        <source>2 (Thinner)</source>
        <comment>21</comment>
        <translation>2 (dünner)</translation>
    </message>
    <message>
        <source>1 (Thinnest)</source>
        <comment>22</comment>
        <translation>1 (am dünnsten)</translation>
    </message>
    <message>
        <source>1 (Largest)</source>
        <comment>23</comment>
        <translation>1 (am größten)</translation>
    </message>
    <message>
        <source>2 (Larger)</source>
        <comment>24</comment>
        <translation>2 (größer)</translation>
    </message>
    <message>
        <source>3 (Large)</source>
        <comment>25</comment>
        <translation>3 (groß)</translation>
    </message>
    <message>
        <source>4 (Small)</source>
        <comment>26</comment>
        <translation>4 (klein)</translation>
    </message>
    <message>
        <source>5 (Smaller)</source>
        <comment>27</comment>
        <translation>5 (kleiner)</translation>
    </message>
    <message>
        <source>6 (Smallest)</source>
        <comment>28</comment>
        <translation>6 (am kleinsten)</translation>
    </message>
    <message>
        <source>Don&apos;t show this screen again.</source>
        <comment>30</comment>
        <translation>Diesen Hinweis nicht mehr anzeigen.</translation>
    </message>
    <message>
        <source>[None]</source>
        <comment>31</comment>
        <translation>[Keiner]</translation>
    </message>
    <message>
        <source>Arial</source>
        <comment>32</comment>
        <translation>Arial</translation>
    </message>
    <message>
        <source>Untitled</source>
        <comment>33</comment>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>You must first save the current document before uploading to a Web Server.</source>
        <comment>34</comment>
        <translation>Bevor Sie die Seite auf einen Webserver hochladen, müssen Sie das aktuelle Dokument speichern.</translation>
    </message>
    <message>
        <source>You need to choose a Web Server to upload your files to.</source>
        <comment>35</comment>
        <translation>Wählen Sie einen Webserver, auf den Ihre Dateien hochgeladen werden sollen.</translation>
    </message>
    <message>
        <source>Do you want to close the wizard? What you have typed and changed in it is not saved, and will be lost.</source>
        <comment>36</comment>
        <translation>Möchten Sie den Assistenten schließen? Was Sie darin eingegeben und geändert haben, wird nicht gespeichert und geht verloren.</translation>
    </message>
    <message>
        <source>Before continuing, you will need to save the Vornix Express File.</source>
        <comment>100</comment>
        <translation>Bevor es weitergeht, müssen Sie die Vornix-Express-Datei speichern.</translation>
    </message>
    <message>
        <source>Before continuing, you will need to save changes to the Vornix Express File.</source>
        <comment>101</comment>
        <translation>Bevor es weitergeht, müssen Sie die Änderungen an der Vornix-Express-Datei speichern.</translation>
    </message>
    <message>
        <source>You have made changes to your HTML. If you go back now, you will lose these changes. Do you want to go back?</source>
        <comment>102</comment>
        <translation>Sie haben Ihr HTML geändert. Wenn Sie jetzt zurückgehen, gehen diese Änderungen verloren. Möchten Sie zurückgehen?</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your Vornix Express File?</source>
        <comment>103</comment>
        <translation>Möchten Sie die Änderungen an Ihrer Vornix-Express-Datei speichern?</translation>
    </message>
    <message>
        <source>Vornix Express Version 1.5 Document</source>
        <comment>104</comment>
        <translation>Vornix Express Version 1.5 Dokument</translation>
    </message>
    <message>
        <source>The changes to this page cannot be saved yet, and will be lost when Vornix Express closes. Close it anyway?</source>
        <comment>105</comment>
        <translation>Die Änderungen an dieser Seite können noch nicht gespeichert werden und gehen verloren, wenn Vornix Express beendet wird. Trotzdem schließen?</translation>
    </message>
    <message>
        <source>There is already a page called &quot;%1&quot;. Please choose another name.</source>
        <comment>110</comment>
        <translation>Es gibt bereits eine Seite namens „%1“. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>Vornix Express could not save &quot;%1&quot; (%2). Your page is still open: make room on the disk or choose another folder, then save again.</source>
        <comment>111</comment>
        <translation>Vornix Express konnte „%1“ nicht speichern (%2). Ihre Seite ist noch geöffnet: Schaffen Sie Platz auf dem Datenträger oder wählen Sie einen anderen Ordner und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>Vornix Express could not write the HTML file &quot;%1&quot; (%2). Make room on the disk or check that the folder may be written to, then try again.</source>
        <comment>112</comment>
        <translation>Vornix Express konnte die HTML-Datei „%1“ nicht schreiben (%2). Schaffen Sie Platz auf dem Datenträger oder prüfen Sie, ob in den Ordner geschrieben werden darf, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Vornix Express could not copy the picture &quot;%1&quot; into &quot;%2&quot; (%3). The image block is as it was: make room on the disk or check that the folder may be written to, then choose the picture again.</source>
        <comment>113</comment>
        <translation>Vornix Express konnte das Bild „%1“ nicht nach „%2“ kopieren (%3). Der Bildbaustein ist unverändert: Schaffen Sie Platz auf dem Datenträger oder prüfen Sie, ob in den Ordner geschrieben werden darf, und wählen Sie das Bild dann erneut.</translation>
    </message>
    <message>
        <source>Vornix Express could not copy the sound &quot;%1&quot; into &quot;%2&quot; (%3). The sound block is as it was: make room on the disk or check that the folder may be written to, then choose the sound again.</source>
        <comment>114</comment>
        <translation>Vornix Express konnte den Klang „%1“ nicht nach „%2“ kopieren (%3). Der Klangbaustein ist unverändert: Schaffen Sie Platz auf dem Datenträger oder prüfen Sie, ob in den Ordner geschrieben werden darf, und wählen Sie den Klang dann erneut.</translation>
    </message>
    <message>
        <source>Vornix Express could read only part of &quot;%1&quot;: %2. The page shows what came before that point. The file itself is left as it was: to keep what was read, save the page under a new name.</source>
        <comment>115</comment>
        <translation>Vornix Express konnte „%1“ nur teilweise lesen: %2. Die Seite zeigt, was bis zu dieser Stelle stand. Die Datei selbst bleibt unverändert: Um das Gelesene zu behalten, speichern Sie die Seite unter einem neuen Namen.</translation>
    </message>
    <message>
        <source>Vornix Express could not read &quot;%1&quot;. Check that it is a file you may read, then open it again.</source>
        <comment>116</comment>
        <translation>Vornix Express konnte „%1“ nicht lesen. Prüfen Sie, ob Sie die Datei lesen dürfen, und öffnen Sie sie dann erneut.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a page or template that this version of Vornix Express can read.</source>
        <comment>117</comment>
        <translation>„%1“ ist keine Seite und keine Vorlage, die diese Version von Vornix Express lesen kann.</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <comment>118</comment>
        <translation>die Datei ist abgeschnitten</translation>
    </message>
    <message>
        <source>it holds a kind of Web Block that this version does not know</source>
        <comment>119</comment>
        <translation>sie enthält eine Art von Web-Baustein, die diese Version nicht kennt</translation>
    </message>
    <message>
        <source>its count of Web Blocks is wrong</source>
        <comment>120</comment>
        <translation>ihre Anzahl an Web-Bausteinen stimmt nicht</translation>
    </message>
    <message>
        <source>Uploading Files to Web Server</source>
        <comment>200</comment>
        <translation>Dateien auf den Webserver hochladen</translation>
    </message>
    <message>
        <source>Upload Progress:</source>
        <comment>201</comment>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>FTP Status:</source>
        <comment>202</comment>
        <translation>FTP-Status:</translation>
    </message>
    <message>
        <source>Connection to Web Server cancelled.</source>
        <comment>203</comment>
        <translation>Verbindung zum Webserver abgebrochen.</translation>
    </message>
    <message>
        <source>Connecting to </source>
        <comment>204</comment>
        <translation>Verbinden mit </translation>
    </message>
    <message>
        <source>Couldn&apos;t change to the specified directory.</source>
        <comment>205</comment>
        <translation>Das angegebene Verzeichnis konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Please check your directory details and try again.</source>
        <comment>206</comment>
        <translation>Bitte prüfen Sie die Angaben zum Verzeichnis und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Uploading files to Web Server...</source>
        <comment>207</comment>
        <translation>Dateien werden auf den Webserver hochgeladen …</translation>
    </message>
    <message>
        <source>An error has occurred uploading the files to your Web server.</source>
        <comment>208</comment>
        <translation>Beim Hochladen der Dateien auf Ihren Webserver ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Disconnecting from Web Server...</source>
        <comment>209</comment>
        <translation>Verbindung zum Webserver wird getrennt …</translation>
    </message>
    <message>
        <source>Upload Completed.</source>
        <comment>211</comment>
        <translation>Hochladen abgeschlossen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t log in.  Please check that the Login and Password are correct.</source>
        <comment>212</comment>
        <translation>Anmeldung fehlgeschlagen. Bitte prüfen Sie, ob Benutzername und Passwort stimmen.</translation>
    </message>
    <message>
        <source>These files were not sent to your Web server:</source>
        <comment>213</comment>
        <translation>Diese Dateien wurden nicht an Ihren Webserver gesendet:</translation>
    </message>
    <message>
        <source>it lies outside the folder of your Web pages</source>
        <comment>214</comment>
        <translation>sie liegt außerhalb des Ordners Ihrer Webseiten</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <comment>215</comment>
        <translation>die Datei fehlt</translation>
    </message>
    <message>
        <source>the server did not store it</source>
        <comment>216</comment>
        <translation>der Server hat sie nicht gespeichert</translation>
    </message>
    <message>
        <source>%1 (not sent: %2)</source>
        <comment>217</comment>
        <translation>%1 (nicht gesendet: %2)</translation>
    </message>
    <message>
        <source>...and %1 more.</source>
        <comment>218</comment>
        <translation>… und %1 weitere.</translation>
    </message>
    <message>
        <source>Please enter the password for %1 on %2:</source>
        <comment>219</comment>
        <translation>Bitte geben Sie das Passwort für %1 auf %2 ein:</translation>
    </message>
    <message>
        <source>Remember this password</source>
        <comment>220</comment>
        <translation>Dieses Passwort merken</translation>
    </message>
    <message>
        <source>Password</source>
        <comment>221</comment>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Your WWW Server List could not be saved. Please check that there is room on your disk and try again.</source>
        <comment>222</comment>
        <translation>Ihre WWW-Serverliste konnte nicht gespeichert werden. Bitte prüfen Sie, ob auf dem Datenträger Platz ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Sending %1 (%2 of %3)...</source>
        <comment>223</comment>
        <translation>%1 wird gesendet (%2 von %3) …</translation>
    </message>
    <message>
        <source>Files sent: %1, unchanged: %2.</source>
        <comment>224</comment>
        <translation>Gesendet: %1, unverändert: %2.</translation>
    </message>
    <message>
        <source>Server Certificate</source>
        <comment>240</comment>
        <translation>Serverzertifikat</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified (%2).</source>
        <comment>241</comment>
        <translation>Das Zertifikat von %1 konnte nicht überprüft werden (%2).</translation>
    </message>
    <message>
        <source>The certificate of %1 has changed since you trusted it, and the new one could not be verified (%2). Servers get new certificates now and then, but this can also mean that someone is trying to come between you and your server.</source>
        <comment>242</comment>
        <translation>Das Zertifikat von %1 hat sich geändert, seit Sie ihm vertraut haben, und das neue konnte nicht überprüft werden (%2). Server erhalten hin und wieder neue Zertifikate, es kann aber auch bedeuten, dass sich jemand zwischen Sie und Ihren Server drängen will.</translation>
    </message>
    <message>
        <source>Made out to: %1<byte value="xd"/>
Issued by: %2<byte value="xd"/>
Valid from %3 to %4<byte value="xd"/>
SHA-256 fingerprint:<byte value="xd"/>
%5</source>
        <comment>243</comment>
        <translation>Ausgestellt für: %1<byte value="xd"/>
Ausgestellt von: %2<byte value="xd"/>
Gültig von %3 bis %4<byte value="xd"/>
SHA-256-Fingerabdruck:<byte value="xd"/>
%5<byte value="xd"/>
Ausgestellt von: %2<byte value="xd"/>
Gültig von %3 bis %4<byte value="xd"/>
SHA-256-Fingerabdruck:<byte value="xd"/>
%5<byte value="xd"/>
Ausgestellt von: %2<byte value="xd"/>
Gültig von %3 bis %4<byte value="xd"/>
SHA-256-Fingerabdruck:<byte value="xd"/>
%5</translation>
    </message>
    <message>
        <source>Do you want to trust this certificate for this server from now on? Only answer Yes if you know it is your server&apos;s own: your provider can tell you its fingerprint.</source>
        <comment>244</comment>
        <translation>Möchten Sie diesem Zertifikat für diesen Server ab jetzt vertrauen? Antworten Sie nur mit Ja, wenn Sie wissen, dass es das Ihres Servers ist: Ihr Anbieter kann Ihnen seinen Fingerabdruck nennen.</translation>
    </message>
    <message>
        <source>Your page is live at %1</source>
        <comment>270</comment>
        <translation>Ihre Seite ist online unter %1</translation>
    </message>
    <message>
        <source>%1 still shows the page as it was before this upload. Your Web server may keep an older copy for a while: look again in a few minutes.</source>
        <comment>271</comment>
        <translation>%1 zeigt noch die Seite, wie sie vor diesem Hochladen war. Ihr Webserver hält eventuell eine Zeit lang eine ältere Kopie vor: Sehen Sie in ein paar Minuten noch einmal nach.</translation>
    </message>
    <message>
        <source>%1 shows a page that differs from the one you sent (%2 bytes arrived, %3 were sent).</source>
        <comment>272</comment>
        <translation>%1 zeigt eine Seite, die sich von der gesendeten unterscheidet (%2 Byte angekommen, %3 gesendet).</translation>
    </message>
    <message>
        <source>Your page could not be checked at %1: the Web server answered &quot;%2&quot;.</source>
        <comment>273</comment>
        <translation>Ihre Seite konnte unter %1 nicht geprüft werden: Der Webserver antwortete „%2“.</translation>
    </message>
    <message>
        <source>Your page could not be checked at %1: %2</source>
        <comment>274</comment>
        <translation>Ihre Seite konnte unter %1 nicht geprüft werden: %2</translation>
    </message>
    <message>
        <source>%1 did not answer within %2 seconds, so your page could not be checked.</source>
        <comment>275</comment>
        <translation>%1 hat nicht innerhalb von %2 Sekunden geantwortet, daher konnte Ihre Seite nicht geprüft werden.</translation>
    </message>
    <message>
        <source>%1 sends visitors to another site (%2), so your page could not be checked.</source>
        <comment>276</comment>
        <translation>%1 leitet Besucher auf eine andere Website um (%2), daher konnte Ihre Seite nicht geprüft werden.</translation>
    </message>
    <message>
        <source>Checking your page at %1...</source>
        <comment>277</comment>
        <translation>Ihre Seite unter %1 wird geprüft …</translation>
    </message>
    <message>
        <source>the file could not be read</source>
        <comment>278</comment>
        <translation>die Datei konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Your Web site was not changed: it still shows your page as it was before this upload.</source>
        <comment>279</comment>
        <translation>Ihre Website wurde nicht geändert: Sie zeigt Ihre Seite noch so, wie sie vor diesem Hochladen war.</translation>
    </message>
    <message>
        <source>the server holds %1 bytes of it instead of %2</source>
        <comment>280</comment>
        <translation>der Server hat %1 Byte davon statt %2</translation>
    </message>
    <message>
        <source>Putting the new files in place...</source>
        <comment>281</comment>
        <translation>Die neuen Dateien werden an ihren Platz gebracht …</translation>
    </message>
    <message>
        <source>Removing the unfinished files from your Web server...</source>
        <comment>282</comment>
        <translation>Die unfertigen Dateien werden von Ihrem Webserver entfernt …</translation>
    </message>
    <message>
        <source>not put in place, as the upload stopped</source>
        <comment>283</comment>
        <translation>nicht an ihren Platz gebracht, da das Hochladen abbrach</translation>
    </message>
    <message>
        <source>These files could not be put in place on your Web server:</source>
        <comment>284</comment>
        <translation>Diese Dateien konnten auf Ihrem Webserver nicht an ihren Platz gebracht werden:</translation>
    </message>
    <message>
        <source>Checking which files have changed...</source>
        <comment>285</comment>
        <translation>Es wird geprüft, welche Dateien sich geändert haben …</translation>
    </message>
    <message>
        <source>Deleting files from your Web server...</source>
        <comment>286</comment>
        <translation>Dateien werden von Ihrem Webserver gelöscht …</translation>
    </message>
    <message>
        <source>the server did not delete it</source>
        <comment>287</comment>
        <translation>der Server hat sie nicht gelöscht</translation>
    </message>
    <message>
        <source>Your page on the Web server was not changed, though some of the files it uses may already be their new versions. Send the page again to finish.</source>
        <comment>288</comment>
        <translation>Ihre Seite auf dem Webserver wurde nicht geändert, einige der verwendeten Dateien sind aber vielleicht schon in der neuen Fassung. Senden Sie die Seite erneut, um den Vorgang abzuschließen.</translation>
    </message>
    <message>
        <source>Putting the new files in place. The upload stops as soon as they all are.</source>
        <comment>290</comment>
        <translation>Die neuen Dateien werden an ihren Platz gebracht. Das Hochladen endet, sobald alle dort sind.</translation>
    </message>
    <message>
        <source>the server did not let it take its name (%1)</source>
        <comment>291</comment>
        <translation>der Server ließ sie nicht ihren Namen annehmen (%1)</translation>
    </message>
    <message>
        <source>Server Key</source>
        <comment>310</comment>
        <translation>Serverschlüssel</translation>
    </message>
    <message>
        <source>Vornix Express has not met the server %1 before, so it cannot yet be sure that it is your server and not another one pretending to be it.</source>
        <comment>311</comment>
        <translation>Vornix Express kennt den Server %1 noch nicht und kann daher noch nicht sicher sein, dass es Ihr Server ist und nicht ein anderer, der sich als dieser ausgibt.</translation>
    </message>
    <message>
        <source>Its %1 key has the fingerprint:<byte value="xd"/>
%2</source>
        <comment>312</comment>
        <translation>Sein %1-Schlüssel hat den Fingerabdruck:<byte value="xd"/>
%2<byte value="xd"/>
%2<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Do you want to trust this key for this server from now on? Only answer Yes if you know it is your server&apos;s own: your provider can tell you its fingerprint. Vornix Express keeps it in %1, where ssh finds it too.</source>
        <comment>313</comment>
        <translation>Möchten Sie diesem Schlüssel für diesen Server ab jetzt vertrauen? Antworten Sie nur mit Ja, wenn Sie wissen, dass es der Ihres Servers ist: Ihr Anbieter kann Ihnen seinen Fingerabdruck nennen. Vornix Express bewahrt ihn in %1 auf, wo auch ssh ihn findet.</translation>
    </message>
    <message>
        <source>Please enter the passphrase of your key %1:</source>
        <comment>314</comment>
        <translation>Bitte geben Sie die Passphrase Ihres Schlüssels %1 ein:</translation>
    </message>
    <message>
        <source>That passphrase did not open your key %1. Please enter it again:</source>
        <comment>315</comment>
        <translation>Diese Passphrase hat Ihren Schlüssel %1 nicht geöffnet. Bitte geben Sie sie erneut ein:</translation>
    </message>
    <message>
        <source>Passphrase</source>
        <comment>316</comment>
        <translation>Passphrase</translation>
    </message>
    <message>
        <source>The server %1 refused the connection on port %2: nothing there takes file transfers. Please check the server&apos;s name and port.</source>
        <comment>330</comment>
        <translation>Der Server %1 hat die Verbindung auf Port %2 abgelehnt: Dort nimmt nichts Dateiübertragungen an. Bitte prüfen Sie Namen und Port des Servers.</translation>
    </message>
    <message>
        <source>The server %1 could not be found. Please check its name, and that this computer is connected to the Internet.</source>
        <comment>331</comment>
        <translation>Der Server %1 wurde nicht gefunden. Bitte prüfen Sie seinen Namen und ob dieser Computer mit dem Internet verbunden ist.</translation>
    </message>
    <message>
        <source>The server %1 did not answer on port %2. Please check the server&apos;s name and port, and that this computer is connected to the Internet.</source>
        <comment>332</comment>
        <translation>Der Server %1 hat auf Port %2 nicht geantwortet. Bitte prüfen Sie Namen und Port des Servers und ob dieser Computer mit dem Internet verbunden ist.</translation>
    </message>
    <message>
        <source>The server %1 closed the connection before you were logged in. Please try again later.</source>
        <comment>333</comment>
        <translation>Der Server %1 hat die Verbindung getrennt, bevor Sie angemeldet waren. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The connection to %1 was closed because the server broke the rules of its protocol, so nothing more was sent to it. %2</source>
        <comment>334</comment>
        <translation>Die Verbindung zu %1 wurde getrennt, weil der Server gegen die Regeln seines Protokolls verstoßen hat; es wurde nichts mehr an ihn gesendet. %2</translation>
    </message>
    <message>
        <source>The password stored for this server cannot be opened on this computer; type it again.</source>
        <comment>335</comment>
        <translation>Das für diesen Server gespeicherte Passwort kann auf diesem Computer nicht geöffnet werden; geben Sie es erneut ein.</translation>
    </message>
    <message>
        <source>The key file %1, which opens the passwords stored for your servers, %2. It is kept as it is while stored passwords need it: put the right key back there, or move it away and type the passwords again.</source>
        <comment>336</comment>
        <translation>Die Schlüsseldatei %1, die die für Ihre Server gespeicherten Passwörter öffnet, %2. Sie bleibt unverändert, solange gespeicherte Passwörter sie brauchen: Legen Sie den richtigen Schlüssel dorthin zurück oder verschieben Sie ihn und geben Sie die Passwörter erneut ein.</translation>
    </message>
    <message>
        <source>holds %1 bytes instead of 32</source>
        <comment>337</comment>
        <translation>enthält %1 Byte statt 32</translation>
    </message>
    <message>
        <source>is no file (a folder, perhaps)</source>
        <comment>338</comment>
        <translation>ist keine Datei (vielleicht ein Ordner)</translation>
    </message>
    <message>
        <source>is a symbolic link, which is never followed</source>
        <comment>339</comment>
        <translation>ist eine symbolische Verknüpfung, der nie gefolgt wird</translation>
    </message>
    <message>
        <source>belongs to another user</source>
        <comment>340</comment>
        <translation>gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <comment>341</comment>
        <translation>kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>the server said it took its name, but it does not hold it under that name</source>
        <comment>342</comment>
        <translation>der Server sagte, sie habe ihren Namen angenommen, führt sie aber nicht unter diesem Namen</translation>
    </message>
    <message>
        <source>Your page is live at %1, but 1 picture is missing on the Web: %2.</source>
        <comment>343</comment>
        <translation>Ihre Seite ist online unter %1, aber 1 Bild fehlt im Web: %2.</translation>
    </message>
    <message>
        <source>Your page is live at %1, but %2 pictures are missing on the Web: %3.</source>
        <comment>344</comment>
        <translation>Ihre Seite ist online unter %1, aber %2 Bilder fehlen im Web: %3.</translation>
    </message>
    <message>
        <source>Your page is live at %1, but 1 file it uses is missing on the Web: %2.</source>
        <comment>345</comment>
        <translation>Ihre Seite ist online unter %1, aber 1 von ihr verwendete Datei fehlt im Web: %2.</translation>
    </message>
    <message>
        <source>Your page is live at %1, but %2 files it uses are missing on the Web: %3.</source>
        <comment>346</comment>
        <translation>Ihre Seite ist online unter %1, aber %2 von ihr verwendete Dateien fehlen im Web: %3.</translation>
    </message>
    <message>
        <source>Sending every file puts them back.</source>
        <comment>347</comment>
        <translation>Alle Dateien zu senden behebt das.</translation>
    </message>
    <message>
        <source>Reading the pages on your Web server...</source>
        <comment>348</comment>
        <translation>Die Seiten auf Ihrem Webserver werden gelesen …</translation>
    </message>
    <message>
        <source>the pages on your Web server could not be read to make sure none uses it</source>
        <comment>349</comment>
        <translation>die Seiten auf Ihrem Webserver konnten nicht gelesen werden, um sicherzugehen, dass keine sie verwendet</translation>
    </message>
    <message>
        <source>the page %1 on your Web server could not be read to make sure it does not use it</source>
        <comment>350</comment>
        <translation>die Seite %1 auf Ihrem Webserver konnte nicht gelesen werden, um sicherzugehen, dass sie sie nicht verwendet</translation>
    </message>
    <message>
        <source>the page %1 on your Web server uses it</source>
        <comment>351</comment>
        <translation>die Seite %1 auf Ihrem Webserver verwendet sie</translation>
    </message>
    <message>
        <source>Another upload to this server is running. Try again once it has ended.</source>
        <comment>352</comment>
        <translation>Es läuft bereits ein anderes Hochladen auf diesen Server. Versuchen Sie es erneut, wenn es beendet ist.</translation>
    </message>
    <message>
        <source>Waiting for another upload to this server to end...</source>
        <comment>353</comment>
        <translation>Warten, bis ein anderes Hochladen auf diesen Server beendet ist …</translation>
    </message>
    <message>
        <source>Send every file</source>
        <comment>292</comment>
        <translation>Alle Dateien senden</translation>
    </message>
    <message>
        <source>New: not on your Web server yet.</source>
        <comment>293</comment>
        <translation>Neu: noch nicht auf Ihrem Webserver.</translation>
    </message>
    <message>
        <source>Changed since it was last sent.</source>
        <comment>294</comment>
        <translation>Geändert, seit sie zuletzt gesendet wurde.</translation>
    </message>
    <message>
        <source>Unchanged: already on your Web server, so it is not sent again.</source>
        <comment>295</comment>
        <translation>Unverändert: schon auf Ihrem Webserver, daher wird sie nicht erneut gesendet.</translation>
    </message>
    <message>
        <source>One file on your Web server is no longer used:</source>
        <comment>296</comment>
        <translation>Eine Datei auf dem Server wird nicht mehr gebraucht:</translation>
    </message>
    <message>
        <source>%1 files on your Web server are no longer used:</source>
        <comment>297</comment>
        <translation>%1 Dateien auf dem Server werden nicht mehr gebraucht:</translation>
    </message>
    <message>
        <source>choose which to delete</source>
        <comment>298</comment>
        <translation>zum Löschen auswählen</translation>
    </message>
    <message>
        <source>Files No Longer Used</source>
        <comment>299</comment>
        <translation>Nicht mehr verwendete Dateien</translation>
    </message>
    <message>
        <source>These files are on your Web server, but none of the pages you sent there uses them any more. Tick the ones you want to delete:</source>
        <comment>300</comment>
        <translation>Diese Dateien liegen auf Ihrem Webserver, aber keine der Seiten, die Sie dorthin gesendet haben, verwendet sie noch. Haken Sie die an, die Sie löschen möchten:</translation>
    </message>
    <message>
        <source>&amp;Delete Ticked Files</source>
        <comment>301</comment>
        <translation>Angehakte &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <comment>302</comment>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>The ticked files were deleted.</source>
        <comment>303</comment>
        <translation>Die angehakten Dateien wurden gelöscht.</translation>
    </message>
    <message>
        <source>These files could not be deleted:</source>
        <comment>304</comment>
        <translation>Diese Dateien konnten nicht gelöscht werden:</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>305</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Nothing is deleted until you click Delete Ticked Files.</source>
        <comment>306</comment>
        <translation>Es wird nichts gelöscht, bevor Sie auf „Angehakte löschen“ klicken.</translation>
    </message>
    <message>
        <source>Vornix Express Style Wizard</source>
        <comment>500</comment>
        <translation>Vornix Express Stil-Assistent</translation>
    </message>
    <message>
        <source>This Wizard helps you to create your own Styles to use with your Vornix Express Web Pages</source>
        <comment>501</comment>
        <translation>Mit diesem Assistenten erstellen Sie eigene Stile für Ihre Vornix-Express-Webseiten</translation>
    </message>
    <message>
        <source>To create a Vornix Express Style, you need to choose a combination of background image and text colours. Or you might just choose the colours to use without a background image.</source>
        <comment>502</comment>
        <translation>Für einen Vornix-Express-Stil wählen Sie eine Kombination aus Hintergrundbild und Textfarben. Sie können auch nur die Farben wählen und auf ein Hintergrundbild verzichten.</translation>
    </message>
    <message>
        <source>To add a style to your list, click  NEXT.</source>
        <comment>503</comment>
        <translation>Einen Stil hinzufügen: Klicken Sie auf WEITER.</translation>
    </message>
    <message>
        <source>You can press the HELP button at any time if you aren&apos;t sure of anything.</source>
        <comment>504</comment>
        <translation>Wenn Sie unsicher sind, können Sie jederzeit auf HILFE klicken.</translation>
    </message>
    <message>
        <source>Modify a Style.</source>
        <comment>505</comment>
        <translation>Einen Stil ändern.</translation>
    </message>
    <message>
        <source>Add new Style to the Style list.</source>
        <comment>506</comment>
        <translation>Einen neuen Stil zur Stilliste hinzufügen.</translation>
    </message>
    <message>
        <source>Delete a Style from the Style list.</source>
        <comment>507</comment>
        <translation>Einen Stil aus der Stilliste löschen.</translation>
    </message>
    <message>
        <source>Enter a description for your Style e.g. My Groovy Style</source>
        <comment>508</comment>
        <translation>Geben Sie eine Bezeichnung für Ihren Stil ein, z. B. Mein toller Stil</translation>
    </message>
    <message>
        <source>Background Properties</source>
        <comment>509</comment>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Background Colour</source>
        <comment>510</comment>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Choose a background image for your style.</source>
        <comment>511</comment>
        <translation>Wählen Sie ein Hintergrundbild für Ihren Stil.</translation>
    </message>
    <message>
        <source>Clear Image</source>
        <comment>512</comment>
        <translation>Bild entfernen</translation>
    </message>
    <message>
        <source>Document Text</source>
        <comment>513</comment>
        <translation>Text</translation>
    </message>
    <message>
        <source>Active Link</source>
        <comment>514</comment>
        <translation>Aktiver Link</translation>
    </message>
    <message>
        <source>Visited Link</source>
        <comment>515</comment>
        <translation>Besuchter Link</translation>
    </message>
    <message>
        <source>Standard Link</source>
        <comment>516</comment>
        <translation>Normaler Link</translation>
    </message>
    <message>
        <source>Click FINISH to return to Vornix Express.</source>
        <comment>517</comment>
        <translation>Klicken Sie auf FERTIGSTELLEN, um zu Vornix Express zurückzukehren.</translation>
    </message>
    <message>
        <source>To modify the details of the Style, select a Style, and click NEXT</source>
        <comment>518</comment>
        <translation>Zum Ändern eines Stils wählen Sie ihn aus und klicken auf WEITER</translation>
    </message>
    <message>
        <source>To delete or move a style in the list below, select the list and then click on the DELETE button, or one of the arrows. The order of the styles in the list below will be the same in the &apos;Styles&apos; Section of your Vornix Express preview page.</source>
        <comment>520</comment>
        <translation>Um einen Stil in der Liste unten zu löschen oder zu verschieben, wählen Sie ihn aus und klicken Sie auf LÖSCHEN oder einen der Pfeile. Die Reihenfolge der Stile in der Liste entspricht der im Bereich „Stile“ Ihrer Vornix-Express-Vorschauseite.</translation>
    </message>
    <message>
        <source>Please select a Style to edit before continuing.</source>
        <comment>521</comment>
        <translation>Bitte wählen Sie zuerst einen Stil zum Bearbeiten.</translation>
    </message>
    <message>
        <source>Sorry. You must give this Style a name before you can add it to your Style List.</source>
        <comment>522</comment>
        <translation>Sie müssen diesem Stil einen Namen geben, bevor Sie ihn Ihrer Stilliste hinzufügen können.</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your Style List?</source>
        <comment>523</comment>
        <translation>Möchten Sie die Änderungen an Ihrer Stilliste speichern?</translation>
    </message>
    <message>
        <source>Style List Changed</source>
        <comment>524</comment>
        <translation>Stilliste geändert</translation>
    </message>
    <message>
        <source>Text/Link Colours</source>
        <comment>525</comment>
        <translation>Text- und Linkfarben</translation>
    </message>
    <message>
        <source>Vornix Express could not save your Style List. Check that the disk is not full and that you may write to the program&apos;s folder, then try again.</source>
        <comment>526</comment>
        <translation>Vornix Express konnte Ihre Stilliste nicht speichern. Prüfen Sie, ob der Datenträger voll ist und ob Sie in den Ordner des Programms schreiben dürfen, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Choose a background image</source>
        <comment>527</comment>
        <translation>Hintergrundbild wählen</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.gif)|*.png;*.jpg;*.gif|PNG Files (*.png)|*.png|JPG Files (*.jpg)|*.jpg|GIF Files (*.gif)|*.gif</source>
        <comment>528</comment>
        <translation>Bilder (*.png *.jpg *.gif)|*.png;*.jpg;*.gif|PNG-Dateien (*.png)|*.png|JPG-Dateien (*.jpg)|*.jpg|GIF-Dateien (*.gif)|*.gif</translation>
    </message>
    <message>
        <source>This Wizard aids you in the construction of a server list. This list is used to allow you to easily transfer your files to the internet.</source>
        <comment>600</comment>
        <translation>Dieser Assistent hilft Ihnen, eine Serverliste anzulegen. Mit dieser Liste übertragen Sie Ihre Dateien ganz einfach ins Internet.</translation>
    </message>
    <message>
        <source>A Server is a computer that is connected to the internet. This is the computer that you &apos;Logon&apos; to when you are surfing. Apart from this, there is nothing all that special about a Server. </source>
        <comment>601</comment>
        <translation>Ein Server ist ein Computer, der mit dem Internet verbunden ist. An diesem Computer melden Sie sich an, wenn Sie im Internet surfen. Abgesehen davon ist an einem Server nichts Besonderes. </translation>
    </message>
    <message>
        <source>If you don&apos;t know the address of your server, or are confused by all this terminology, then press the HELP button. </source>
        <comment>602</comment>
        <translation>Wenn Sie die Adresse Ihres Servers nicht kennen oder die vielen Fachbegriffe verwirrend finden, klicken Sie auf HILFE. </translation>
    </message>
    <message>
        <source>Add new server details to the server list.</source>
        <comment>603</comment>
        <translation>Neue Serverangaben zur Serverliste hinzufügen.</translation>
    </message>
    <message>
        <source>Modify server settings.</source>
        <comment>604</comment>
        <translation>Servereinstellungen ändern.</translation>
    </message>
    <message>
        <source>Delete a server from the server list.</source>
        <comment>605</comment>
        <translation>Einen Server aus der Serverliste löschen.</translation>
    </message>
    <message>
        <source>Enter the address of your Server e.g. ftp.example.com</source>
        <comment>606</comment>
        <translation>Adresse Ihres Servers, z. B. ftp.example.com</translation>
    </message>
    <message>
        <source>Enter a description for your Server e.g. My Web Server</source>
        <comment>607</comment>
        <translation>Geben Sie eine Bezeichnung für Ihren Server ein, z. B. Mein Webserver</translation>
    </message>
    <message>
        <source>Enter your password. (given to you by your ISP)</source>
        <comment>608</comment>
        <translation>Geben Sie Ihr Passwort ein (von Ihrem Anbieter).</translation>
    </message>
    <message>
        <source>Enter your &apos;Login&apos; name. This name is supplied to you by your Internet Service Provider. (ISP)</source>
        <comment>609</comment>
        <translation>Geben Sie Ihren Benutzernamen ein. Sie erhalten ihn von Ihrem Internetanbieter.</translation>
    </message>
    <message>
        <source>Select Internet Service Provider</source>
        <comment>610</comment>
        <translation>Internetanbieter wählen</translation>
    </message>
    <message>
        <source>Advanced Server Details</source>
        <comment>611</comment>
        <translation>Erweiterte Serverangaben</translation>
    </message>
    <message>
        <source>Enter the Directory that your server looks in for your HTML files. (Usually www or public_html)</source>
        <comment>612</comment>
        <translation>Verzeichnis Ihrer HTML-Dateien auf dem Server (meist www oder public_html).</translation>
    </message>
    <message>
        <source>Full URL for your Web Site:</source>
        <comment>613</comment>
        <translation>Vollständige URL Ihrer Website:</translation>
    </message>
    <message>
        <source>To edit a server in the list below, select  the server and then click the Next button. The order of the servers in the list below, will be the same in as the Server List in &quot;Upload to Host&quot;</source>
        <comment>614</comment>
        <translation>Um einen Server in der Liste unten zu bearbeiten, wählen Sie ihn aus und klicken Sie auf Weiter. Die Reihenfolge der Server in der Liste entspricht der in der Serverliste beim Hochladen.</translation>
    </message>
    <message>
        <source>To delete a server in the list below, select  the server and then click on the DELETE button. The order of the servers in the list below, will be the same in as the Server List in &quot;Upload to Host&quot;</source>
        <comment>615</comment>
        <translation>Um einen Server in der Liste unten zu löschen, wählen Sie ihn aus und klicken Sie auf LÖSCHEN. Die Reihenfolge der Server in der Liste entspricht der in der Serverliste beim Hochladen.</translation>
    </message>
    <message>
        <source>Click FINISH to return to Vornix Express.</source>
        <comment>616</comment>
        <translation>Klicken Sie auf FERTIGSTELLEN, um zu Vornix Express zurückzukehren.</translation>
    </message>
    <message>
        <source>To modify the address of the Server, select a server, and click NEXT</source>
        <comment>617</comment>
        <translation>Um die Adresse eines Servers zu ändern, wählen Sie einen Server und klicken Sie auf WEITER</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your WWW Server List?</source>
        <comment>618</comment>
        <translation>Möchten Sie die Änderungen an Ihrer WWW-Serverliste speichern?</translation>
    </message>
    <message>
        <source>WWW Server List Changed</source>
        <comment>619</comment>
        <translation>WWW-Serverliste geändert</translation>
    </message>
    <message>
        <source>Please enter a valid description for your server.</source>
        <comment>620</comment>
        <translation>Bitte geben Sie eine gültige Bezeichnung für Ihren Server ein.</translation>
    </message>
    <message>
        <source>Please enter a valid address for your server.</source>
        <comment>621</comment>
        <translation>Bitte geben Sie eine gültige Adresse für Ihren Server ein.</translation>
    </message>
    <message>
        <source>Please enter a valid login name for your server.</source>
        <comment>622</comment>
        <translation>Bitte geben Sie einen gültigen Benutzernamen für Ihren Server ein.</translation>
    </message>
    <message>
        <source>Please enter your GeoCities member name:</source>
        <comment>623</comment>
        <translation>Bitte geben Sie Ihren GeoCities-Mitgliedsnamen ein:</translation>
    </message>
    <message>
        <source>Please enter your GeoCities password:</source>
        <comment>624</comment>
        <translation>Bitte geben Sie Ihr GeoCities-Passwort ein:</translation>
    </message>
    <message>
        <source>&apos;Please enter the name of your GeoCities neighbourhood: (e.g. SoHo/Studios)</source>
        <comment>625</comment>
        <translation>Bitte geben Sie den Namen Ihrer GeoCities-Nachbarschaft ein (z. B. SoHo/Studios):</translation>
    </message>
    <message>
        <source>Please enter your GeoCities address: (e.g. 2564)</source>
        <comment>626</comment>
        <translation>Bitte geben Sie Ihre GeoCities-Adresse ein (z. B. 2564):</translation>
    </message>
    <message>
        <source>Vornix Express comes preconfigured to work with a number of Internet Service Providers. By selecting your ISP from the list below, we can take care of most of those confusing upload details for you.</source>
        <comment>627</comment>
        <translation>Vornix Express ist für eine Reihe von Internetanbietern vorbereitet. Wenn Sie Ihren Anbieter in der Liste unten wählen, kümmern wir uns um die meisten der verwirrenden Angaben zum Hochladen.</translation>
    </message>
    <message>
        <source>If you can&apos;t see your  ISP in the list below, choose &apos;Common&apos; (the first item in the list).  Vornix Express will try to configure your details to work with most common ISP configurations.</source>
        <comment>628</comment>
        <translation>Wenn Ihr Anbieter nicht in der Liste steht, wählen Sie „Allgemein“ (den ersten Eintrag). Vornix Express stellt Ihre Angaben dann so ein, dass sie bei den meisten Anbietern funktionieren.</translation>
    </message>
    <message>
        <source>Common</source>
        <comment>629</comment>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Security of the connection:</source>
        <comment>640</comment>
        <translation>Sicherheit der Verbindung:</translation>
    </message>
    <message>
        <source>Use TLS if the server offers it</source>
        <comment>641</comment>
        <translation>TLS verwenden, wenn der Server es anbietet</translation>
    </message>
    <message>
        <source>Require TLS</source>
        <comment>642</comment>
        <translation>TLS verlangen</translation>
    </message>
    <message>
        <source>Plain FTP only</source>
        <comment>643</comment>
        <translation>Nur unverschlüsseltes FTP</translation>
    </message>
    <message>
        <source>With TLS your password and your files travel encrypted. Once a server has been reached with TLS, Vornix Express requires it from then on, so that nobody on the way can turn it off unnoticed.</source>
        <comment>644</comment>
        <translation>Mit TLS werden Ihr Passwort und Ihre Dateien verschlüsselt übertragen. Sobald ein Server einmal mit TLS erreicht wurde, verlangt Vornix Express es ab dann, damit niemand unterwegs es unbemerkt abschalten kann.</translation>
    </message>
    <message>
        <source>Send the files with:</source>
        <comment>645</comment>
        <translation>Dateien senden mit:</translation>
    </message>
    <message>
        <source>FTP</source>
        <comment>646</comment>
        <translation>FTP</translation>
    </message>
    <message>
        <source>FTP over TLS (encrypted)</source>
        <comment>647</comment>
        <translation>FTP über TLS (verschlüsselt)</translation>
    </message>
    <message>
        <source>SFTP (file transfer over SSH, encrypted)</source>
        <comment>648</comment>
        <translation>SFTP (Dateiübertragung über SSH, verschlüsselt)</translation>
    </message>
    <message>
        <source>Ask your provider which of these your account offers. With FTP over TLS or SFTP nobody on the way can read your password or your files. SFTP logs you in with your password, or with the SSH keys of your ~/.ssh folder or your ssh-agent.</source>
        <comment>649</comment>
        <translation>Fragen Sie Ihren Anbieter, welche davon Ihr Konto bietet. Mit FTP über TLS oder SFTP kann unterwegs niemand Ihr Passwort oder Ihre Dateien lesen. SFTP meldet Sie mit Ihrem Passwort an oder mit den SSH-Schlüsseln Ihres Ordners ~/.ssh oder Ihres ssh-agent.</translation>
    </message>
    <message>
        <source>Port </source>
        <comment>650</comment>
        <translation>Port </translation>
    </message>
    <message>
        <source>The port your server takes these connections on: 21 for FTP and FTP over TLS (990 for servers that speak TLS from the first byte), 22 for SFTP. Change it only if your provider gives you another.</source>
        <comment>651</comment>
        <translation>Der Port, auf dem Ihr Server diese Verbindungen annimmt: 21 für FTP und FTP über TLS (990 für Server, die ab dem ersten Byte TLS sprechen), 22 für SFTP. Ändern Sie ihn nur, wenn Ihr Anbieter einen anderen nennt.</translation>
    </message>
    <message>
        <source>Enter the address of your Server e.g. sftp.example.com</source>
        <comment>652</comment>
        <translation>Adresse Ihres Servers, z. B. sftp.example.com</translation>
    </message>
    <message>
        <source>The password may stay empty when your SSH keys let you in.</source>
        <comment>653</comment>
        <translation>Das Passwort darf leer bleiben, wenn Ihre SSH-Schlüssel Sie anmelden.</translation>
    </message>
    <message>
        <source>Edit WWW Server List Wizard</source>
        <comment>699</comment>
        <translation>Assistent für die WWW-Serverliste</translation>
    </message>
    <message>
        <source>File Save Information</source>
        <comment>700</comment>
        <translation>Hinweis zum Speichern</translation>
    </message>
    <message>
        <source>If this is your first Web Page, and you want it to be the default page that people see when they visit your Web Site, you should save this this file under the name &apos;Index&apos;. This will create a file called &apos;Index.html&apos; on your Web Server.</source>
        <comment>701</comment>
        <translation>Wenn dies Ihre erste Webseite ist und sie die Startseite sein soll, die Besucher Ihrer Website zuerst sehen, speichern Sie diese Datei unter dem Namen „Index“. So entsteht auf Ihrem Webserver eine Datei namens „Index.html“.</translation>
    </message>
    <message>
        <source>Click here for a tutorial creating links.</source>
        <comment>702</comment>
        <translation>Hier klicken für eine Anleitung zum Erstellen von Links.</translation>
    </message>
    <message>
        <source>Upload Successful</source>
        <comment>1000</comment>
        <translation>Hochladen erfolgreich</translation>
    </message>
    <message>
        <source>Congratulations, your page has been successfully uploaded to the Internet.</source>
        <comment>1001</comment>
        <translation>Herzlichen Glückwunsch, Ihre Seite wurde erfolgreich ins Internet hochgeladen.</translation>
    </message>
    <message>
        <source>If you click on your page under the magnifying glass you can view your page using your favorite Web Browser. And after that why not rotate the web and check out the Web Pages of the people who helped you get on the Internet.</source>
        <comment>1002</comment>
        <translation>Wenn Sie auf Ihre Seite unter der Lupe klicken, können Sie sie in Ihrem Webbrowser ansehen. Und danach drehen Sie doch das Web und sehen Sie sich die Webseiten der Leute an, die Ihnen ins Internet geholfen haben.</translation>
    </message>
    <message>
        <source>If for some reason you can&apos;t click on your page to go and see your page on the Web, your ISP may have a non-standard upload procedure or you don&apos;t have a Web Browser on your system.</source>
        <comment>1003</comment>
        <translation>Falls Sie Ihre Seite nicht anklicken können, um sie im Web zu sehen, lädt Ihr Anbieter vielleicht auf besondere Weise hoch, oder Ihnen fehlt ein Webbrowser.</translation>
    </message>
    <message>
        <source>In both cases you need to contact your ISP for help to see your page on the Web.</source>
        <comment>1004</comment>
        <translation>In beiden Fällen hilft Ihnen Ihr Anbieter, Ihre Seite im Web zu sehen.</translation>
    </message>
    <message>
        <source>HTML Change Alert</source>
        <comment>1100</comment>
        <translation>Hinweis zu HTML-Änderungen</translation>
    </message>
    <message>
        <source>If you make changes to your HTML directly, they will appear in your Web Page. However, if you move back to &apos;Build Your Page&apos;, these changes will be lost.</source>
        <comment>1101</comment>
        <translation>Wenn Sie Ihr HTML direkt ändern, erscheinen die Änderungen in Ihrer Webseite. Wenn Sie aber zu „Seite bauen“ zurückgehen, gehen diese Änderungen verloren.</translation>
    </message>
    <message>
        <source>Any changes you make here will not appear next time you load your Vornix Express file. Do you still want to make changes to your HTML?</source>
        <comment>1102</comment>
        <translation>Was Sie hier ändern, ist beim nächsten Laden Ihrer Vornix-Express-Datei nicht mehr da. Möchten Sie Ihr HTML trotzdem ändern?</translation>
    </message>
    <message>
        <source>Don&apos;t show this screen again.</source>
        <comment>1103</comment>
        <translation>Diesen Hinweis nicht mehr anzeigen.</translation>
    </message>
    <message>
        <source>Vornix Express</source>
        <comment>1200</comment>
        <translation>Vornix Express</translation>
    </message>
    <message>
        <source>© 2026 Vantrel. All rights reserved.</source>
        <comment>1201</comment>
        <translation>© 2026 Vantrel. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Vornix Express</source>
        <comment>5000</comment>
        <translation>Vornix Express</translation>
    </message>
    <message>
        <source>Edit WWW Server List</source>
        <comment>5001</comment>
        <translation>Serverliste bearbeiten</translation>
    </message>
    <message>
        <source> WWW Server to Upload to:</source>
        <comment>5002</comment>
        <translation> WWW-Server zum Hochladen:</translation>
    </message>
    <message>
        <source>Rotate Web</source>
        <comment>5003</comment>
        <translation>Web drehen</translation>
    </message>
    <message>
        <source>Now that you have completed your Web Page, you can upload it to your Web Server.  Once you have chosen your WWW server to upload to, simply click on the flashing Web Page and your page will be transferred to the internet.</source>
        <comment>5004</comment>
        <translation>Ihre Webseite ist fertig, jetzt können Sie sie auf Ihren Webserver hochladen. Wählen Sie den WWW-Server, auf den sie soll, und klicken Sie dann einfach auf die blinkende Webseite: Ihre Seite wird ins Internet übertragen.</translation>
    </message>
    <message>
        <source>Files to upload to the server:</source>
        <comment>5005</comment>
        <translation>Dateien zum Hochladen:</translation>
    </message>
    <message>
        <source>Insert Vornix Express Logo</source>
        <comment>5006</comment>
        <translation>Vornix-Express-Logo einfügen</translation>
    </message>
    <message>
        <source>Welcome to Vornix Express, the easy way to the Web!</source>
        <comment>5007</comment>
        <translation>Willkommen bei Vornix Express, dem einfachen Weg ins Web!</translation>
    </message>
    <message>
        <source>You can choose a pre-designed page template below, or skip straight to &apos;build your page&apos; and design your page from scratch.  (You can change any page, any time, by moving WebBlocks.)</source>
        <comment>5008</comment>
        <translation>Wählen Sie unten eine fertig gestaltete Seitenvorlage oder springen Sie direkt zu „Seite bauen“ und gestalten Sie Ihre Seite von Grund auf. (Sie können jede Seite jederzeit ändern, indem Sie Web-Bausteine verschieben.)</translation>
    </message>
    <message>
        <source> Web Pages:</source>
        <comment>5009</comment>
        <translation> Webseiten:</translation>
    </message>
    <message>
        <source>Preview:</source>
        <comment>5010</comment>
        <translation>Vorschau:</translation>
    </message>
    <message>
        <source>Select your file to open.</source>
        <comment>5011</comment>
        <translation>Wählen Sie die Datei, die Sie öffnen möchten.</translation>
    </message>
    <message>
        <source>Fill in the appropriate details to complete your Web Block.</source>
        <comment>5012</comment>
        <translation>Füllen Sie die Angaben zu Ihrem Web-Baustein aus.</translation>
    </message>
    <message>
        <source>Drag Web Blocks over, then up/down to create your page layout.</source>
        <comment>5013</comment>
        <translation>Ziehen Sie Web-Bausteine herüber und ordnen Sie sie an.</translation>
    </message>
    <message>
        <source>Create a horizontal line for design effect.</source>
        <comment>5014</comment>
        <translation>Eine waagerechte Linie als Gestaltungselement.</translation>
    </message>
    <message>
        <source>If you leave the boxes blank, the line will appear all the way (100%) across the page.  Lines are a good way to separate your page contents, for example, separating a picture from some text.</source>
        <comment>5015</comment>
        <translation>Wenn Sie die Felder leer lassen, reicht die Linie über die ganze Seite (100 %). Linien trennen gut die Inhalte Ihrer Seite, zum Beispiel ein Bild von einem Text.</translation>
    </message>
    <message>
        <source>How wide is this line (as a percentage of the page)</source>
        <comment>5016</comment>
        <translation>Wie breit ist diese Linie (in Prozent der Seite)</translation>
    </message>
    <message>
        <source>Thickness</source>
        <comment>5017</comment>
        <translation>Dicke</translation>
    </message>
    <message>
        <source>Type your paragraph text here:</source>
        <comment>5018</comment>
        <translation>Geben Sie hier den Text Ihres Absatzes ein:</translation>
    </message>
    <message>
        <source>You can align this block of text to the left, center or right of the page. Just enter your paragraph text in the field below. </source>
        <comment>5019</comment>
        <translation>Sie können diesen Textblock links, mittig oder rechts auf der Seite ausrichten. Geben Sie den Text Ihres Absatzes einfach in das Feld unten ein. </translation>
    </message>
    <message>
        <source>Align Left</source>
        <comment>5020</comment>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <comment>5021</comment>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <comment>5022</comment>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <comment>5023</comment>
        <translation>Neue Zeile für den nächsten Baustein</translation>
    </message>
    <message>
        <source>A paragraph will appear as a block of plain text.</source>
        <comment>5024</comment>
        <translation>Ein Absatz erscheint als Block aus einfachem Text.</translation>
    </message>
    <message>
        <source>Any text to display before the link?</source>
        <comment>5025</comment>
        <translation>Text vor dem Link?</translation>
    </message>
    <message>
        <source> What is the text to click on?</source>
        <comment>5026</comment>
        <translation> Auf welchen Text wird geklickt?</translation>
    </message>
    <message>
        <source>Any other text to follow this link?</source>
        <comment>5027</comment>
        <translation>Text nach dem Link?</translation>
    </message>
    <message>
        <source>When readers of your page click on this link, it takes them to any web site whose URL you enter.</source>
        <comment>5028</comment>
        <translation>Ein Klick auf diesen Link führt Ihre Leser zu der Website, deren URL Sie eingeben.</translation>
    </message>
    <message>
        <source> What is the URL of the page you wish to link to?</source>
        <comment>5029</comment>
        <translation> Zu welcher URL führt der Link?</translation>
    </message>
    <message>
        <source>e.g. Text before link</source>
        <comment>5030</comment>
        <translation>z. B. Text davor</translation>
    </message>
    <message>
        <source>example.com</source>
        <comment>5031</comment>
        <translation>example.com</translation>
    </message>
    <message>
        <source>text after link.</source>
        <comment>5032</comment>
        <translation>Text danach.</translation>
    </message>
    <message>
        <source>Enter the location of your image file :</source>
        <comment>5033</comment>
        <translation>Geben Sie den Speicherort Ihrer Bilddatei ein:</translation>
    </message>
    <message>
        <source>Height :</source>
        <comment>5034</comment>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source> Width :</source>
        <comment>5035</comment>
        <translation> Breite:</translation>
    </message>
    <message>
        <source>Text description of the image :</source>
        <comment>5036</comment>
        <translation>Textbeschreibung des Bildes:</translation>
    </message>
    <message>
        <source> What is the URL of the page you wish to link to?</source>
        <comment>5037</comment>
        <translation> Zu welcher URL führt der Link?</translation>
    </message>
    <message>
        <source>You can make this image a link to another Web Page. Just type in the URL below.</source>
        <comment>5038</comment>
        <translation>Dieses Bild kann auf eine andere Webseite verlinken: Geben Sie unten deren URL ein.</translation>
    </message>
    <message>
        <source>Add an image to your page.  Images help to liven up a Web Page.</source>
        <comment>5039</comment>
        <translation>Fügen Sie Ihrer Seite ein Bild hinzu. Bilder beleben eine Webseite.</translation>
    </message>
    <message>
        <source>The heading is the title for your page or a section of the page.</source>
        <comment>5040</comment>
        <translation>Die Überschrift ist der Titel der Seite oder eines Abschnitts.</translation>
    </message>
    <message>
        <source>Heading text:</source>
        <comment>5041</comment>
        <translation>Text der Überschrift:</translation>
    </message>
    <message>
        <source> What is the size of the heading?</source>
        <comment>5042</comment>
        <translation> Wie groß ist die Überschrift?</translation>
    </message>
    <message>
        <source>People often use H1 (the biggest size) headings at the start, then smaller ones for the rest.  But you can use different sizes for any effects you want, anywhere you want.</source>
        <comment>5043</comment>
        <translation>Oft steht am Anfang eine Überschrift H1 (die größte), danach kleinere. Sie können die Größen aber überall so einsetzen, wie es Ihnen gefällt.</translation>
    </message>
    <message>
        <source> What is the e-mail address?</source>
        <comment>5044</comment>
        <translation> Wie lautet die E-Mail-Adresse?</translation>
    </message>
    <message>
        <source> What is the text to click on for the e-mail link?</source>
        <comment>5045</comment>
        <translation> Auf welchen Text wird für den E-Mail-Link geklickt?</translation>
    </message>
    <message>
        <source>Any other text to follow this e-mail link?</source>
        <comment>5046</comment>
        <translation>Text nach dem E-Mail-Link?</translation>
    </message>
    <message>
        <source>Any text to appear before the e-mail link?</source>
        <comment>5047</comment>
        <translation>Text vor dem E-Mail-Link?</translation>
    </message>
    <message>
        <source>e.g. Text before</source>
        <comment>5048</comment>
        <translation>z. B. Text davor</translation>
    </message>
    <message>
        <source>text to click on</source>
        <comment>5049</comment>
        <translation>Linktext</translation>
    </message>
    <message>
        <source>text after.</source>
        <comment>5050</comment>
        <translation>danach.</translation>
    </message>
    <message>
        <source> When readers of your page click on this link, it pops up an e-mail screen pre-addressed to you or anyone you choose.</source>
        <comment>5051</comment>
        <translation> Wenn Leser Ihrer Seite auf diesen Link klicken, öffnet sich ein E-Mail-Fenster, an Sie oder eine Person Ihrer Wahl adressiert.</translation>
    </message>
    <message>
        <source> Web Blocks</source>
        <comment>5052</comment>
        <translation> Web-Bausteine</translation>
    </message>
    <message>
        <source>Delete Web Block</source>
        <comment>5053</comment>
        <translation>Baustein löschen</translation>
    </message>
    <message>
        <source>Click the Web tab to preview your page.  You can change the look by returning to &apos;Build Your Page&apos;, or click on HTML to see the code Vornix Express has created.  If you know HTML, you can change the code to change your page.  If not - learn it right here!</source>
        <comment>5054</comment>
        <translation>Im Reiter Web sehen Sie die Vorschau Ihrer Seite; ändern können Sie sie unter „Seite bauen“. Unter HTML steht der Code, den Vornix Express erzeugt hat: Wer HTML kann, ändert dort die Seite – wer nicht, lernt es hier!</translation>
    </message>
    <message>
        <source>Web</source>
        <comment>5055</comment>
        <translation>Web</translation>
    </message>
    <message>
        <source>HTML</source>
        <comment>5056</comment>
        <translation>HTML</translation>
    </message>
    <message>
        <source>Edit Styles</source>
        <comment>5057</comment>
        <translation>Stile ändern</translation>
    </message>
    <message>
        <source>Page Title:</source>
        <comment>5058</comment>
        <translation>Seitentitel:</translation>
    </message>
    <message>
        <source>Click here to toggle your preview size from normal to full screen.</source>
        <comment>5059</comment>
        <translation>Hier klicken, um die Vorschau zwischen normaler Größe und Vollbild umzuschalten.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <comment>5061</comment>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <comment>5062</comment>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <comment>5063</comment>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <comment>5064</comment>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <comment>5065</comment>
        <translation>Speichern &amp;unter</translation>
    </message>
    <message>
        <source>&amp;Make Template</source>
        <comment>5066</comment>
        <translation>&amp;Vorlage erstellen</translation>
    </message>
    <message>
        <source>External Preview</source>
        <comment>5067</comment>
        <translation>Externe Vorschau</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <comment>5068</comment>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>5069</comment>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <comment>5070</comment>
        <translation>&amp;Hilfethemen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <comment>5072</comment>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>What&apos;s This?</source>
        <comment>5073</comment>
        <translation>Was ist das?</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <comment>5074</comment>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Re&amp;name</source>
        <comment>5076</comment>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Click the logo to visit </source>
        <comment>5077</comment>
        <translation>Ein Klick aufs Logo führt zu </translation>
    </message>
    <message>
        <source>Click the logo to view your Web Page</source>
        <comment>5078</comment>
        <translation>Ein Klick aufs Logo zeigt Ihre Seite</translation>
    </message>
    <message>
        <source>There has been an error previewing this site with your Web Browser.</source>
        <comment>5079</comment>
        <translation>Beim Anzeigen der Vorschau in Ihrem Webbrowser ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the Vornix Express file</source>
        <comment>5080</comment>
        <translation>Möchten Sie die Vornix-Express-Datei wirklich löschen</translation>
    </message>
    <message>
        <source>Styles</source>
        <comment>5081</comment>
        <translation>Stile</translation>
    </message>
    <message>
        <source>A Web Page name cannot contain any of the following characters : \/:*?&quot;&lt;&gt;|</source>
        <comment>5082</comment>
        <translation>Der Name einer Webseite darf keines der folgenden Zeichen enthalten: \/:*?&quot;&lt;&gt;|</translation>
    </message>
    <message>
        <source>Vornix Express was unable to communicate with Vornix Professional 4. Please re-start both programs.</source>
        <comment>5084</comment>
        <translation>Vornix Express konnte nicht mit Vornix Professional 4 kommunizieren. Bitte starten Sie beide Programme neu.</translation>
    </message>
    <message>
        <source>This picture has no description. People who cannot see pictures hear the description instead: type a few words that say what it shows in &quot;Text description of the image&quot;.</source>
        <comment>7000</comment>
        <translation>Dieses Bild hat keine Beschreibung. Wer Bilder nicht sehen kann, hört stattdessen die Beschreibung: Geben Sie unter „Textbeschreibung des Bildes“ ein paar Worte ein, die sagen, was es zeigt.</translation>
    </message>
    <message>
        <source>The page&apos;s first heading is size &quot;%1&quot;. Start with size &quot;%2&quot; and go down one size at a time, so that people who listen to the page can follow its outline.</source>
        <comment>7001</comment>
        <translation>Die erste Überschrift der Seite hat die Größe „%1“. Beginnen Sie mit der Größe „%2“ und gehen Sie jeweils nur eine Größe hinunter, damit Menschen, die sich die Seite vorlesen lassen, ihrer Gliederung folgen können.</translation>
    </message>
    <message>
        <source>This heading is size &quot;%1&quot;, but the heading above it is size &quot;%2&quot;. Go down one size at a time (use &quot;%3&quot; here), so that people who listen to the page can follow its outline.</source>
        <comment>7002</comment>
        <translation>Diese Überschrift hat die Größe „%1“, die Überschrift darüber aber „%2“. Gehen Sie jeweils nur eine Größe hinunter (hier „%3“), damit Menschen, die sich die Seite vorlesen lassen, ihrer Gliederung folgen können.</translation>
    </message>
    <message>
        <source>The text to click on, &quot;%1&quot;, says nothing by itself. Many people jump from link to link and hear only that text: say what the link leads to, such as &quot;our opening hours&quot; or &quot;write to us&quot;.</source>
        <comment>7003</comment>
        <translation>Der Text zum Klicken, „%1“, sagt für sich genommen nichts. Viele springen von Link zu Link und hören nur diesen Text: Sagen Sie, wohin der Link führt, etwa „unsere Öffnungszeiten“ oder „schreiben Sie uns“.</translation>
    </message>
    <message>
        <source>This link has no text to click on, so nobody can see or use it: type the text to click on.</source>
        <comment>7004</comment>
        <translation>Dieser Link hat keinen Text zum Klicken, daher kann ihn niemand sehen oder benutzen: Geben Sie den Text zum Klicken ein.</translation>
    </message>
    <message>
        <source>The text to click on is a bare address, &quot;%1&quot;, which means little when read aloud: say in words what people will find there.</source>
        <comment>7005</comment>
        <translation>Der Text zum Klicken ist eine bloße Adresse, „%1“, die vorgelesen wenig sagt: Sagen Sie in Worten, was man dort findet.</translation>
    </message>
    <message>
        <source>This %1 block has no text: type some, or shred the block if you do not need it.</source>
        <comment>7006</comment>
        <translation>Dieser %1-Baustein hat keinen Text: Geben Sie welchen ein oder schreddern Sie den Baustein, wenn Sie ihn nicht brauchen.</translation>
    </message>
    <message>
        <source>This image block has no picture: choose one, or shred the block if you do not need it.</source>
        <comment>7007</comment>
        <translation>Dieser Bildbaustein hat kein Bild: Wählen Sie eines oder schreddern Sie den Baustein, wenn Sie ihn nicht brauchen.</translation>
    </message>
    <message>
        <source>This sound block has no sound: choose one, or shred the block if you do not need it.</source>
        <comment>7008</comment>
        <translation>Dieser Klangbaustein hat keinen Klang: Wählen Sie einen oder schreddern Sie den Baustein, wenn Sie ihn nicht brauchen.</translation>
    </message>
    <message>
        <source>The %1 colour of the style &quot;%2&quot; is hard to read on its background colour: their contrast is %3 to 1, and text needs at least %4 to 1. Choose another style, or change its colours with Edit Styles.</source>
        <comment>7009</comment>
        <translation>Die Farbe „%1“ des Stils „%2“ ist auf seiner Hintergrundfarbe schwer zu lesen: Ihr Kontrast ist %3 zu 1, Text braucht mindestens %4 zu 1. Wählen Sie einen anderen Stil oder ändern Sie seine Farben mit „Stile ändern“.</translation>
    </message>
    <message>
        <source>paragraph</source>
        <comment>7010</comment>
        <translation>Absatz</translation>
    </message>
    <message>
        <source>link</source>
        <comment>7011</comment>
        <translation>Link</translation>
    </message>
    <message>
        <source>heading</source>
        <comment>7012</comment>
        <translation>Überschrift</translation>
    </message>
    <message>
        <source>e-mail link</source>
        <comment>7013</comment>
        <translation>E-Mail-Link</translation>
    </message>
    <message>
        <source>text</source>
        <comment>7014</comment>
        <translation>Text</translation>
    </message>
    <message>
        <source>link</source>
        <comment>7015</comment>
        <translation>Link</translation>
    </message>
    <message>
        <source>visited link</source>
        <comment>7016</comment>
        <translation>Besuchter Link</translation>
    </message>
    <message>
        <source>active link</source>
        <comment>7017</comment>
        <translation>Aktiver Link</translation>
    </message>
    <message>
        <source>The page holds a script: a program that runs in the browser of everyone who visits it. If you did not put it there yourself, remove it before the page goes on your site.</source>
        <comment>7020</comment>
        <translation>Die Seite enthält ein Skript: ein Programm, das im Browser jedes Besuchers läuft. Wenn Sie es nicht selbst eingefügt haben, entfernen Sie es, bevor die Seite auf Ihre Website kommt.</translation>
    </message>
    <message>
        <source>%1 carries hidden program code (&quot;%2&quot;) that runs in the browser of everyone who visits the page. If you did not put it there yourself, remove it before the page goes on your site.</source>
        <comment>7021</comment>
        <translation>%1 trägt versteckten Programmcode („%2“), der im Browser jedes Besuchers der Seite läuft. Wenn Sie ihn nicht selbst eingefügt haben, entfernen Sie ihn, bevor die Seite auf Ihre Website kommt.</translation>
    </message>
    <message>
        <source>%1 has an address that starts with &quot;%2&quot;: instead of opening a page, it runs a program in the browser of everyone who uses it. If you did not put it there yourself, remove it before the page goes on your site.</source>
        <comment>7022</comment>
        <translation>%1 hat eine Adresse, die mit „%2“ beginnt: Statt eine Seite zu öffnen, führt sie im Browser jedes Benutzers ein Programm aus. Wenn Sie sie nicht selbst eingefügt haben, entfernen Sie sie, bevor die Seite auf Ihre Website kommt.</translation>
    </message>
    <message>
        <source>A link</source>
        <comment>7023</comment>
        <translation>Ein Link</translation>
    </message>
    <message>
        <source>A picture</source>
        <comment>7024</comment>
        <translation>Ein Bild</translation>
    </message>
    <message>
        <source>The page</source>
        <comment>7025</comment>
        <translation>Die Seite</translation>
    </message>
    <message>
        <source>A part of the page</source>
        <comment>7026</comment>
        <translation>Ein Teil der Seite</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; of this block will not go to your Web server with the page: %2. Visitors would see the page without it: choose the file with the folder button next to its box, so that it is copied into the folder of your Web pages.</source>
        <comment>7027</comment>
        <translation>Die Datei „%1“ dieses Bausteins geht nicht mit der Seite auf Ihren Webserver: %2. Besucher sähen die Seite ohne sie: Wählen Sie die Datei mit der Ordner-Schaltfläche neben ihrem Feld, damit sie in den Ordner Ihrer Webseiten kopiert wird.</translation>
    </message>
    <message>
        <source>The background picture &quot;%1&quot; of the page&apos;s style will not go to your Web server with the page: %2. Visitors would see the page without it: choose another style, or give this one its picture again in Edit Styles.</source>
        <comment>7028</comment>
        <translation>Das Hintergrundbild „%1“ des Seitenstils geht nicht mit der Seite auf Ihren Webserver: %2. Besucher sähen die Seite ohne es: Wählen Sie einen anderen Stil oder geben Sie diesem sein Bild mit „Stile ändern“ erneut.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot;, which the page&apos;s HTML names, will not go to your Web server with the page: %2. Visitors would see the page without it.</source>
        <comment>7029</comment>
        <translation>Die Datei „%1“, die das HTML der Seite nennt, geht nicht mit der Seite auf Ihren Webserver: %2. Besucher sähen die Seite ohne sie.</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>7030</comment>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <comment>7031</comment>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <comment>7032</comment>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <comment>7033</comment>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <comment>7034</comment>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>&amp;Duplicate Block</source>
        <comment>7035</comment>
        <translation>Baustein &amp;duplizieren</translation>
    </message>
    <message>
        <source>Add %1</source>
        <comment>7040</comment>
        <translation>%1 hinzufügen</translation>
    </message>
    <message>
        <source>Move %1</source>
        <comment>7041</comment>
        <translation>%1 verschieben</translation>
    </message>
    <message>
        <source>Shred %1</source>
        <comment>7042</comment>
        <translation>%1 schreddern</translation>
    </message>
    <message>
        <source>Duplicate %1</source>
        <comment>7043</comment>
        <translation>%1 duplizieren</translation>
    </message>
    <message>
        <source>Paragraph</source>
        <comment>7050</comment>
        <translation>Absatz</translation>
    </message>
    <message>
        <source>Link</source>
        <comment>7051</comment>
        <translation>Link</translation>
    </message>
    <message>
        <source>Image</source>
        <comment>7052</comment>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Heading</source>
        <comment>7053</comment>
        <translation>Überschrift</translation>
    </message>
    <message>
        <source>E-mail Link</source>
        <comment>7054</comment>
        <translation>E-Mail-Link</translation>
    </message>
    <message>
        <source>Line</source>
        <comment>7055</comment>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>7056</comment>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Paragraph Text</source>
        <comment>7060</comment>
        <translation>Absatztext</translation>
    </message>
    <message>
        <source>Text Before the Link</source>
        <comment>7061</comment>
        <translation>Text vor dem Link</translation>
    </message>
    <message>
        <source>Link Address</source>
        <comment>7062</comment>
        <translation>Linkadresse</translation>
    </message>
    <message>
        <source>Link Text</source>
        <comment>7063</comment>
        <translation>Linktext</translation>
    </message>
    <message>
        <source>Text After the Link</source>
        <comment>7064</comment>
        <translation>Text nach dem Link</translation>
    </message>
    <message>
        <source>Picture File</source>
        <comment>7065</comment>
        <translation>Bilddatei</translation>
    </message>
    <message>
        <source>Picture Height</source>
        <comment>7066</comment>
        <translation>Bildhöhe</translation>
    </message>
    <message>
        <source>Picture Width</source>
        <comment>7067</comment>
        <translation>Bildbreite</translation>
    </message>
    <message>
        <source>Picture Description</source>
        <comment>7068</comment>
        <translation>Bildbeschreibung</translation>
    </message>
    <message>
        <source>Picture Link</source>
        <comment>7069</comment>
        <translation>Bildlink</translation>
    </message>
    <message>
        <source>Heading Text</source>
        <comment>7070</comment>
        <translation>Überschriftstext</translation>
    </message>
    <message>
        <source>Heading Size</source>
        <comment>7071</comment>
        <translation>Überschriftsgröße</translation>
    </message>
    <message>
        <source>E-mail Address</source>
        <comment>7072</comment>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Text Before the E-mail Link</source>
        <comment>7073</comment>
        <translation>Text vor dem E-Mail-Link</translation>
    </message>
    <message>
        <source>E-mail Link Text</source>
        <comment>7074</comment>
        <translation>E-Mail-Linktext</translation>
    </message>
    <message>
        <source>Text After the E-mail Link</source>
        <comment>7075</comment>
        <translation>Text nach dem E-Mail-Link</translation>
    </message>
    <message>
        <source>Line Width</source>
        <comment>7076</comment>
        <translation>Linienbreite</translation>
    </message>
    <message>
        <source>Line Thickness</source>
        <comment>7077</comment>
        <translation>Liniendicke</translation>
    </message>
    <message>
        <source>Sound File</source>
        <comment>7078</comment>
        <translation>Klangdatei</translation>
    </message>
    <message>
        <source>Align Left</source>
        <comment>7080</comment>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <comment>7081</comment>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <comment>7082</comment>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>No Alignment</source>
        <comment>7083</comment>
        <translation>Keine Ausrichtung</translation>
    </message>
    <message>
        <source>New Line</source>
        <comment>7084</comment>
        <translation>Neue Zeile</translation>
    </message>
    <message>
        <source>Choose Picture</source>
        <comment>7085</comment>
        <translation>Bild wählen</translation>
    </message>
    <message>
        <source>Choose Sound</source>
        <comment>7086</comment>
        <translation>Klang wählen</translation>
    </message>
    <message>
        <source>Page Title</source>
        <comment>7087</comment>
        <translation>Seitentitel</translation>
    </message>
    <message>
        <source>Choose Style</source>
        <comment>7088</comment>
        <translation>Stil wählen</translation>
    </message>
    <message>
        <source>Insert Logo</source>
        <comment>7089</comment>
        <translation>Logo einfügen</translation>
    </message>
    <message>
        <source>Remove Logo</source>
        <comment>7090</comment>
        <translation>Logo entfernen</translation>
    </message>
    <message>
        <source>The %1 colour of the style &quot;%2&quot; is hard to read on %3: their contrast is %4 to 1, and text needs at least %5 to 1. Choose another style, or change its colours with Edit Styles.</source>
        <comment>7091</comment>
        <translation>Die Farbe „%1“ des Stils „%2“ ist auf %3 schwer zu lesen: Ihr Kontrast ist %4 zu 1, Text braucht mindestens %5 zu 1. Wählen Sie einen anderen Stil oder ändern Sie seine Farben mit „Stile ändern“.</translation>
    </message>
    <message>
        <source>the darkest part of its background picture</source>
        <comment>7092</comment>
        <translation>dem dunkelsten Teil seines Hintergrundbilds</translation>
    </message>
    <message>
        <source>the lightest part of its background picture</source>
        <comment>7093</comment>
        <translation>dem hellsten Teil seines Hintergrundbilds</translation>
    </message>
    <message>
        <source>its background picture</source>
        <comment>7094</comment>
        <translation>seinem Hintergrundbild</translation>
    </message>
    <message>
        <source>its background colour</source>
        <comment>7095</comment>
        <translation>seiner Hintergrundfarbe</translation>
    </message>
    <message>
        <source>The colour %1 typed into %2 is hard to read on the page: on %3 their contrast is %4 to 1, and text of this size needs at least %5 to 1. Choose a colour that stands out more, or take it out so that the style&apos;s own colour shows.</source>
        <comment>7096</comment>
        <translation>Die Farbe %1, eingetragen in %2, ist auf der Seite schwer zu lesen: Auf %3 ist ihr Kontrast %4 zu 1, Text dieser Größe braucht mindestens %5 zu 1. Wählen Sie eine Farbe, die sich stärker abhebt, oder entfernen Sie sie, damit die Farbe des Stils erscheint.</translation>
    </message>
    <message>
        <source>this block</source>
        <comment>7097</comment>
        <translation>diesem Baustein</translation>
    </message>
    <message>
        <source>the page&apos;s HTML</source>
        <comment>7098</comment>
        <translation>dem HTML der Seite</translation>
    </message>
    <message>
        <source>A picture typed into %1 has no description, so people who cannot see it hear nothing in its place: add a few words that say what it shows to its IMG tag, as ALT=&quot;...&quot;.</source>
        <comment>7099</comment>
        <translation>Ein Bild, eingetragen in %1, hat keine Beschreibung, sodass Menschen, die es nicht sehen können, an seiner Stelle nichts hören: Fügen Sie seinem IMG-Tag ein paar Worte hinzu, die sagen, was es zeigt, als ALT=&quot;...&quot;.</translation>
    </message>
    <message>
        <source>%1: %2, block %3 of %4</source>
        <comment>7100</comment>
        <translation>%1: %2, Baustein %3 von %4</translation>
    </message>
    <message>
        <source>%1, block %2 of %3</source>
        <comment>7101</comment>
        <translation>%1, Baustein %2 von %3</translation>
    </message>
    <message>
        <source>Added %1, block %2 of %3</source>
        <comment>7102</comment>
        <translation>%1 hinzugefügt, Baustein %2 von %3</translation>
    </message>
    <message>
        <source>Moved %1 to block %2 of %3</source>
        <comment>7103</comment>
        <translation>%1 verschoben auf Baustein %2 von %3</translation>
    </message>
    <message>
        <source>Shredded %1. %2</source>
        <comment>7104</comment>
        <translation>%1 geschreddert. %2</translation>
    </message>
    <message>
        <source>The page is empty.</source>
        <comment>7105</comment>
        <translation>Die Seite ist leer.</translation>
    </message>
    <message>
        <source>The page has one block.</source>
        <comment>7106</comment>
        <translation>Die Seite hat einen Baustein.</translation>
    </message>
    <message>
        <source>The page has %1 blocks.</source>
        <comment>7107</comment>
        <translation>Die Seite hat %1 Bausteine.</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <comment>7108</comment>
        <translation>Rückgängig gemacht: %1</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <comment>7109</comment>
        <translation>Wiederholt: %1</translation>
    </message>
    <message>
        <source>Duplicated %1, block %2 of %3</source>
        <comment>7110</comment>
        <translation>%1 dupliziert, Baustein %2 von %3</translation>
    </message>
    <message>
        <source>A Web Block: press Enter to add it after the current block, or drag it into the page column. Up and Down go to the other Web Blocks.</source>
        <comment>7111</comment>
        <translation>Ein Web-Baustein: Drücken Sie die Eingabetaste, um ihn nach dem aktuellen Baustein einzufügen, oder ziehen Sie ihn in die Seitenspalte. Mit Auf und Ab erreichen Sie die anderen Web-Bausteine.</translation>
    </message>
    <message>
        <source>The page, one block after another: Up and Down choose a block, Alt+Up and Alt+Down move it, Home and End go to the first and the last, Delete shreds it, and Enter goes to its details.</source>
        <comment>7112</comment>
        <translation>Die Seite, ein Baustein nach dem anderen: Auf und Ab wählen einen Baustein, Alt+Auf und Alt+Ab verschieben ihn, Pos1 und Ende gehen zum ersten und letzten, Entf schreddert ihn und die Eingabetaste führt zu seinen Angaben.</translation>
    </message>
    <message>
        <source>Shredder</source>
        <comment>7113</comment>
        <translation>Schredder</translation>
    </message>
    <message>
        <source>Drop a block of the page here to delete it, or press Delete on the block.</source>
        <comment>7114</comment>
        <translation>Legen Sie einen Baustein der Seite hier ab, um ihn zu löschen, oder drücken Sie Entf auf dem Baustein.</translation>
    </message>
    <message>
        <source>%1 details</source>
        <comment>7115</comment>
        <translation>Angaben: %1</translation>
    </message>
    <message>
        <source>Choose a picture file</source>
        <comment>7116</comment>
        <translation>Bilddatei wählen</translation>
    </message>
    <message>
        <source>Choose a sound file</source>
        <comment>7117</comment>
        <translation>Klangdatei wählen</translation>
    </message>
    <message>
        <source>Page column</source>
        <comment>7118</comment>
        <translation>Seitenspalte</translation>
    </message>
    <message>
        <source>Step %1: %2</source>
        <comment>7119</comment>
        <translation>Schritt %1: %2</translation>
    </message>
    <message>
        <source>choose your page</source>
        <comment>7120</comment>
        <translation>Seite wählen</translation>
    </message>
    <message>
        <source>build your page</source>
        <comment>7121</comment>
        <translation>Seite bauen</translation>
    </message>
    <message>
        <source>view your page</source>
        <comment>7122</comment>
        <translation>Seite ansehen</translation>
    </message>
    <message>
        <source>send to the net</source>
        <comment>7123</comment>
        <translation>ins Netz stellen</translation>
    </message>
    <message>
        <source>send to Vornix</source>
        <comment>7124</comment>
        <translation>an Vornix senden</translation>
    </message>
    <message>
        <source>Press Space or Enter to go to this step.</source>
        <comment>7125</comment>
        <translation>Drücken Sie die Leertaste oder die Eingabetaste, um zu diesem Schritt zu gehen.</translation>
    </message>
    <message>
        <source>Send the page to the Web server</source>
        <comment>7126</comment>
        <translation>Die Seite an den Webserver senden</translation>
    </message>
    <message>
        <source>Turn the web left</source>
        <comment>7127</comment>
        <translation>Web nach links drehen</translation>
    </message>
    <message>
        <source>Turn the web right</source>
        <comment>7128</comment>
        <translation>Web nach rechts drehen</translation>
    </message>
    <message>
        <source>Your Web Page</source>
        <comment>7129</comment>
        <translation>Ihre Webseite</translation>
    </message>
    <message>
        <source>Page preview</source>
        <comment>7130</comment>
        <translation>Seitenvorschau</translation>
    </message>
    <message>
        <source>One thing to look at first</source>
        <comment>7140</comment>
        <translation>Zuerst einen Punkt ansehen</translation>
    </message>
    <message>
        <source>%1 things to look at first</source>
        <comment>7141</comment>
        <translation>Zuerst %1 Punkte ansehen</translation>
    </message>
    <message>
        <source>Checked: nothing to mend.</source>
        <comment>7142</comment>
        <translation>Geprüft: nichts zu beheben.</translation>
    </message>
    <message>
        <source>Show</source>
        <comment>7143</comment>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <comment>7144</comment>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Show all</source>
        <comment>7145</comment>
        <translation>Alle zeigen</translation>
    </message>
    <message>
        <source>None of these stops the upload: the page goes out as it is when you click the flashing page.</source>
        <comment>7146</comment>
        <translation>Nichts davon hält das Hochladen auf: Die Seite geht so hinaus, wie sie ist, wenn Sie auf die blinkende Seite klicken.</translation>
    </message>
    <message>
        <source>Show %1</source>
        <comment>7147</comment>
        <translation>%1 zeigen</translation>
    </message>
    <message>
        <source>The style &quot;%1&quot;</source>
        <comment>7148</comment>
        <translation>Der Stil „%1“</translation>
    </message>
    <message>
        <source>The HTML text, line %1</source>
        <comment>7149</comment>
        <translation>Der HTML-Text, Zeile %1</translation>
    </message>
    <message>
        <source>A picture without a description</source>
        <comment>7150</comment>
        <translation>Ein Bild ohne Beschreibung</translation>
    </message>
    <message>
        <source>A heading that skips a size</source>
        <comment>7151</comment>
        <translation>Eine Überschrift, die eine Größe überspringt</translation>
    </message>
    <message>
        <source>A link that says nothing</source>
        <comment>7152</comment>
        <translation>Ein Link, der nichts sagt</translation>
    </message>
    <message>
        <source>An empty block</source>
        <comment>7153</comment>
        <translation>Ein leerer Baustein</translation>
    </message>
    <message>
        <source>Colours that are hard to read</source>
        <comment>7154</comment>
        <translation>Schwer lesbare Farben</translation>
    </message>
    <message>
        <source>A script</source>
        <comment>7155</comment>
        <translation>Ein Skript</translation>
    </message>
    <message>
        <source>Hidden program code</source>
        <comment>7156</comment>
        <translation>Versteckter Programmcode</translation>
    </message>
    <message>
        <source>An address that runs a program</source>
        <comment>7157</comment>
        <translation>Eine Adresse, die ein Programm ausführt</translation>
    </message>
    <message>
        <source>A file that will not be sent</source>
        <comment>7158</comment>
        <translation>Eine Datei, die nicht gesendet wird</translation>
    </message>
    <message>
        <source>Your passwords are kept in your desktop&apos;s keyring, which locks with your session; the settings file holds none of them.</source>
        <comment>380</comment>
        <translation>Ihre Passwörter werden im Schlüsselbund Ihres Desktops aufbewahrt, der mit Ihrer Sitzung gesperrt wird; die Einstellungsdatei enthält keines davon.</translation>
    </message>
    <message>
        <source>No keyring runs on this desktop, so your passwords are kept sealed in %1, under the key in %2: anyone who can read your home folder can open them. Once your desktop&apos;s keyring runs (GNOME Keyring or KWallet), they move into it the next time they are used.</source>
        <comment>381</comment>
        <translation>Auf diesem Desktop läuft kein Schlüsselbund, daher werden Ihre Passwörter versiegelt in %1 aufbewahrt, unter dem Schlüssel in %2: Wer Ihren Persönlichen Ordner lesen kann, kann sie öffnen. Sobald der Schlüsselbund Ihres Desktops läuft (GNOME Keyring oder KWallet), wandern sie bei ihrer nächsten Verwendung dorthin.</translation>
    </message>
    <message>
        <source>Your keyring stayed locked, so the password kept there for this server could not be read.</source>
        <comment>382</comment>
        <translation>Ihr Schlüsselbund blieb gesperrt, daher konnte das dort für diesen Server aufbewahrte Passwort nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The password of this server is kept in your desktop&apos;s keyring, but no keyring runs now.</source>
        <comment>383</comment>
        <translation>Das Passwort dieses Servers liegt im Schlüsselbund Ihres Desktops, aber gerade läuft kein Schlüsselbund.</translation>
    </message>
    <message>
        <source>Your keyring no longer holds a password for this server.</source>
        <comment>384</comment>
        <translation>Ihr Schlüsselbund enthält kein Passwort für diesen Server mehr.</translation>
    </message>
    <message>
        <source>Your keyring could not give the password of this server (%1).</source>
        <comment>385</comment>
        <translation>Ihr Schlüsselbund konnte das Passwort dieses Servers nicht herausgeben (%1).</translation>
    </message>
    <message>
        <source>Your keyring stayed locked, so the passwords of %1 are kept sealed in the settings file; they move into the keyring the next time they are used with it unlocked.</source>
        <comment>386</comment>
        <translation>Ihr Schlüsselbund blieb gesperrt, daher werden die Passwörter von %1 versiegelt in der Einstellungsdatei aufbewahrt; sie wandern in den Schlüsselbund, wenn sie das nächste Mal bei entsperrtem Schlüsselbund verwendet werden.</translation>
    </message>
    <message>
        <source>Remember this passphrase</source>
        <comment>387</comment>
        <translation>Diese Passphrase merken</translation>
    </message>
    <message>
        <source>Kept in your keyring</source>
        <comment>388</comment>
        <translation>Im Schlüsselbund aufbewahrt</translation>
    </message>
    <message>
        <source>Asking your keyring for the password...</source>
        <comment>389</comment>
        <translation>Das Passwort wird vom Schlüsselbund erfragt …</translation>
    </message>
</context>
<context>
    <name>TBuildStep</name>
    <message>
        <source> Web Blocks</source>
        <translation> Web-Bausteine</translation>
    </message>
    <message>
        <source>Delete Web Block</source>
        <translation>Baustein löschen</translation>
    </message>
    <message>
        <source>Fill in the appropriate details to complete your Web Block.</source>
        <translation>Füllen Sie die Angaben zu Ihrem Web-Baustein aus.</translation>
    </message>
    <message>
        <source>Drag Web Blocks over, then up/down to create your page layout.</source>
        <translation>Ziehen Sie Web-Bausteine herüber und ordnen Sie sie an.</translation>
    </message>
</context>
<context>
    <name>TEmailPanel</name>
    <message>
        <source> When readers of your page click on this link, it pops up an e-mail screen pre-addressed to you or anyone you choose.</source>
        <translation> Wenn Leser Ihrer Seite auf diesen Link klicken, öffnet sich ein E-Mail-Fenster, an Sie oder eine Person Ihrer Wahl adressiert.</translation>
    </message>
    <message>
        <source> What is the e-mail address?</source>
        <translation> Wie lautet die E-Mail-Adresse?</translation>
    </message>
    <message>
        <source>Any text to appear before the e-mail link?</source>
        <translation>Text vor dem E-Mail-Link?</translation>
    </message>
    <message>
        <source> What is the text to click on for the e-mail link?</source>
        <translation> Auf welchen Text wird für den E-Mail-Link geklickt?</translation>
    </message>
    <message>
        <source>Any other text to follow this e-mail link?</source>
        <translation>Text nach dem E-Mail-Link?</translation>
    </message>
    <message>
        <source>e.g. Text before</source>
        <translation>z. B. Text davor</translation>
    </message>
    <message>
        <source>text to click on</source>
        <translation>Linktext</translation>
    </message>
    <message>
        <source>text after.</source>
        <translation>danach.</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Neue Zeile für den nächsten Baustein</translation>
    </message>
</context>
<context>
    <name>TFileChooserForm</name>
    <message>
        <source>Vornix Express Files (*.vxe)|*.vxe|Vornix Express Template (*.vxt)|*.vxt</source>
        <translation>Vornix-Express-Dateien (*.vxe)|*.vxe|Vornix-Express-Vorlagen (*.vxt)|*.vxt</translation>
    </message>
    <message>
        <source>All Graphic Files|*.jpg;*.bmp;*.gif;*.pcx;*.png;*.pcd;*.tif;*.tga;*.eps|jpeg|*.jpg|bmp|*.bmp|gif|*.gif|pcx|*.pcx|png|*.png|pcd|*.pcd|tif|*.tif|tga|*.tga|eps|*.eps</source>
        <translation>Alle Bilddateien|*.jpg;*.bmp;*.gif;*.pcx;*.png;*.pcd;*.tif;*.tga;*.eps|jpeg|*.jpg|bmp|*.bmp|gif|*.gif|pcx|*.pcx|png|*.png|pcd|*.pcd|tif|*.tif|tga|*.tga|eps|*.eps</translation>
    </message>
    <message>
        <source>Wave Files (*.wav)|*.WAV|Midi Files (*.mid)|*.MID|Audio Files (*.au)|*.AU|All Files (*.*)|*.*</source>
        <translation>Wave-Dateien (*.wav)|*.WAV|MIDI-Dateien (*.mid)|*.MID|Audiodateien (*.au)|*.AU|Alle Dateien (*.*)|*.*</translation>
    </message>
</context>
<context>
    <name>TFileCommands</name>
    <message>
        <source>Vornix Express Files (*.vxe)|*.vxe</source>
        <translation>Vornix-Express-Dateien (*.vxe)|*.vxe</translation>
    </message>
    <message>
        <source>Web Pages</source>
        <translation>Webseiten</translation>
    </message>
    <message>
        <source>Vornix Express Template (*.vxt)|*.vxt</source>
        <translation>Vornix-Express-Vorlage (*.vxt)|*.vxt</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Vorlagen</translation>
    </message>
</context>
<context>
    <name>THeadingPanel</name>
    <message>
        <source>The heading is the title for your page or a section of the page.</source>
        <translation>Die Überschrift ist der Titel der Seite oder eines Abschnitts.</translation>
    </message>
    <message>
        <source>People often use H1 (the biggest size) headings at the start, then smaller ones for the rest.  But you can use different sizes for any effects you want, anywhere you want.</source>
        <translation>Oft steht am Anfang eine Überschrift H1 (die größte), danach kleinere. Sie können die Größen aber überall so einsetzen, wie es Ihnen gefällt.</translation>
    </message>
    <message>
        <source>Heading text:</source>
        <translation>Text der Überschrift:</translation>
    </message>
    <message>
        <source> What is the size of the heading?</source>
        <translation> Wie groß ist die Überschrift?</translation>
    </message>
    <message>
        <source>1 (Largest)</source>
        <translation>1 (am größten)</translation>
    </message>
    <message>
        <source>2 (Larger)</source>
        <translation>2 (größer)</translation>
    </message>
    <message>
        <source>3 (Large)</source>
        <translation>3 (groß)</translation>
    </message>
    <message>
        <source>4 (Small)</source>
        <translation>4 (klein)</translation>
    </message>
    <message>
        <source>5 (Smaller)</source>
        <translation>5 (kleiner)</translation>
    </message>
    <message>
        <source>6 (Smallest)</source>
        <translation>6 (am kleinsten)</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Neue Zeile für den nächsten Baustein</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>B</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>I</source>
        <translation>K</translation>
    </message>
</context>
<context>
    <name>TImagePanel</name>
    <message>
        <source>Add an image to your page.  Images help to liven up a Web Page.</source>
        <translation>Fügen Sie Ihrer Seite ein Bild hinzu. Bilder beleben eine Webseite.</translation>
    </message>
    <message>
        <source>Enter the location of your image file :</source>
        <translation>Geben Sie den Speicherort Ihrer Bilddatei ein:</translation>
    </message>
    <message>
        <source>Height :</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source> Width :</source>
        <translation> Breite:</translation>
    </message>
    <message>
        <source>Text description of the image :</source>
        <translation>Textbeschreibung des Bildes:</translation>
    </message>
    <message>
        <source>You can make this image a link to another Web Page. Just type in the URL below.</source>
        <translation>Dieses Bild kann auf eine andere Webseite verlinken: Geben Sie unten deren URL ein.</translation>
    </message>
    <message>
        <source> What is the URL of the page you wish to link to?</source>
        <translation> Zu welcher URL führt der Link?</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Neue Zeile für den nächsten Baustein</translation>
    </message>
</context>
<context>
    <name>TLinePanel</name>
    <message>
        <source>Create a horizontal line for design effect.</source>
        <translation>Eine waagerechte Linie als Gestaltungselement.</translation>
    </message>
    <message>
        <source>If you leave the boxes blank, the line will appear all the way (100%) across the page.  Lines are a good way to separate your page contents, for example, separating a picture from some text.</source>
        <translation>Wenn Sie die Felder leer lassen, reicht die Linie über die ganze Seite (100 %). Linien trennen gut die Inhalte Ihrer Seite, zum Beispiel ein Bild von einem Text.</translation>
    </message>
    <message>
        <source>How wide is this line (as a percentage of the page)</source>
        <translation>Wie breit ist diese Linie (in Prozent der Seite)</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Dicke</translation>
    </message>
    <message>
        <source>6 (Thickest)</source>
        <translation>6 (am dicksten)</translation>
    </message>
    <message>
        <source>5 (Thicker)</source>
        <translation>5 (dicker)</translation>
    </message>
    <message>
        <source>4 (Thick)</source>
        <translation>4 (dick)</translation>
    </message>
    <message>
        <source>3 (Thin)</source>
        <translation>3 (dünn)</translation>
    </message>
    <message>
        <source>2 (Thinner)</source>
        <translation>2 (dünner)</translation>
    </message>
    <message>
        <source>1 (Thinnest)</source>
        <translation>1 (am dünnsten)</translation>
    </message>
</context>
<context>
    <name>TLinkPanel</name>
    <message>
        <source>When readers of your page click on this link, it takes them to any web site whose URL you enter.</source>
        <translation>Ein Klick auf diesen Link führt Ihre Leser zu der Website, deren URL Sie eingeben.</translation>
    </message>
    <message>
        <source> What is the URL of the page you wish to link to?</source>
        <translation> Zu welcher URL führt der Link?</translation>
    </message>
    <message>
        <source>Any text to display before the link?</source>
        <translation>Text vor dem Link?</translation>
    </message>
    <message>
        <source> What is the text to click on?</source>
        <translation> Auf welchen Text wird geklickt?</translation>
    </message>
    <message>
        <source>Any other text to follow this link?</source>
        <translation>Text nach dem Link?</translation>
    </message>
    <message>
        <source>e.g. Text before link</source>
        <translation>z. B. Text davor</translation>
    </message>
    <message>
        <source>example.com</source>
        <translation>example.com</translation>
    </message>
    <message>
        <source>text after link.</source>
        <translation>Text danach.</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Neue Zeile für den nächsten Baustein</translation>
    </message>
</context>
<context>
    <name>TParaPanel</name>
    <message>
        <source>A paragraph will appear as a block of plain text.</source>
        <translation>Ein Absatz erscheint als Block aus einfachem Text.</translation>
    </message>
    <message>
        <source>You can align this block of text to the left, center or right of the page. Just enter your paragraph text in the field below. </source>
        <translation>Sie können diesen Textblock links, mittig oder rechts auf der Seite ausrichten. Geben Sie den Text Ihres Absatzes einfach in das Feld unten ein. </translation>
    </message>
    <message>
        <source>Type your paragraph text here:</source>
        <translation>Geben Sie hier den Text Ihres Absatzes ein:</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Neue Zeile für den nächsten Baustein</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>B</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>I</source>
        <translation>K</translation>
    </message>
</context>
<context>
    <name>TSoundPanel</name>
    <message>
        <source>Embed a sound in your page.  Sounds help to liven up a Web Page.</source>
        <translation>Betten Sie einen Klang in Ihre Seite ein. Klänge beleben eine Webseite.</translation>
    </message>
    <message>
        <source>Enter the location of your sound file :</source>
        <translation>Geben Sie den Speicherort Ihrer Klangdatei ein:</translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Neue Zeile für den nächsten Baustein</translation>
    </message>
</context>
<context>
    <name>TWebPage</name>
    <message>
        <source>an end marker before the last counted block</source>
        <translation>eine Endmarke vor dem letzten gezählten Baustein</translation>
    </message>
    <message>
        <source>an unknown block kind</source>
        <translation>eine unbekannte Bausteinart</translation>
    </message>
    <message>
        <source>a wrong block count</source>
        <translation>eine falsche Anzahl an Bausteinen</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>die Datei ist abgeschnitten</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>Vornix Express</source>
        <translation>Vornix Express</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Version 1.52.1</source>
        <translation>Version 1.52.1</translation>
    </message>
</context>
<context>
    <name>TfrmHTMLWarn</name>
    <message>
        <source>HTML Change Alert</source>
        <translation>Hinweis zu HTML-Änderungen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>TfrmJoy</name>
    <message>
        <source>Upload Successful</source>
        <translation>Hochladen erfolgreich</translation>
    </message>
    <message>
        <source>Don&apos;t show this screen again.</source>
        <translation>Diesen Hinweis nicht mehr anzeigen.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Vornix Express</source>
        <translation>Vornix Express</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Speichern &amp;unter</translation>
    </message>
    <message>
        <source>&amp;Make Template</source>
        <translation>&amp;Vorlage erstellen</translation>
    </message>
    <message>
        <source>External Preview</source>
        <translation>Externe Vorschau</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>Klänge</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Duplicate Block</source>
        <translation>Baustein &amp;duplizieren</translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <translation>&amp;Hilfethemen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>What&apos;s This?</source>
        <translation>Was ist das?</translation>
    </message>
</context>
<context>
    <name>TfrmPassword</name>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Remember this password</source>
        <translation>Dieses Passwort merken</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmSaveInfo</name>
    <message>
        <source>File Save Information</source>
        <translation>Hinweis zum Speichern</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TfrmServerWizard</name>
    <message>
        <source>Edit WWW Server List Wizard</source>
        <translation>Assistent für die WWW-Serverliste</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Preconfigured</source>
        <translation>Vorkonfiguriert</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Select Internet Service Provider</source>
        <translation>Internetanbieter wählen</translation>
    </message>
    <message>
        <source>Send the files with</source>
        <translation>Dateien senden mit</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Key note</source>
        <translation>Schlüsselhinweis</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <translation>&amp;Erweitert</translation>
    </message>
    <message>
        <source>Advanced Server Details</source>
        <translation>Erweiterte Serverangaben</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>Full URL for your Web Site:</source>
        <translation>Vollständige URL Ihrer Website:</translation>
    </message>
    <message>
        <source>Don&apos;t create directories.</source>
        <translation>Keine Verzeichnisse anlegen.</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Modify hint</source>
        <translation>Hinweis zum Ändern</translation>
    </message>
    <message>
        <source>Finish hint</source>
        <translation>Hinweis zum Fertigstellen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;&lt;&lt; Back</source>
        <translation>&amp;&lt;&lt; Zurück</translation>
    </message>
    <message>
        <source>Next &gt;&amp;&gt;</source>
        <translation>Weiter &gt;&amp;&gt;</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertigstellen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmSplash</name>
    <message>
        <source>© 2026 Vantrel. All rights reserved.</source>
        <translation>© 2026 Vantrel. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Version 1.52.1</source>
        <translation>Version 1.52.1</translation>
    </message>
</context>
<context>
    <name>TfrmStaleFiles</name>
    <message>
        <source>Files No Longer Used</source>
        <translation>Nicht mehr verwendete Dateien</translation>
    </message>
    <message>
        <source>&amp;Delete Ticked Files</source>
        <translation>Angehakte &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>TfrmStyleWiz</name>
    <message>
        <source>Vornix Express Style Wizard</source>
        <translation>Vornix Express Stil-Assistent</translation>
    </message>
    <message>
        <source>This Wizard helps you to create your own Styles to use with your Vornix Express Web Pages</source>
        <translation>Mit diesem Assistenten erstellen Sie eigene Stile für Ihre Vornix-Express-Webseiten</translation>
    </message>
    <message>
        <source>To create a Vornix Express Style, you need to choose a combination of background image and text colours. Or you might just choose the colours to use without a background image.</source>
        <translation>Für einen Vornix-Express-Stil wählen Sie eine Kombination aus Hintergrundbild und Textfarben. Sie können auch nur die Farben wählen und auf ein Hintergrundbild verzichten.</translation>
    </message>
    <message>
        <source>Add new Style to the Style list.</source>
        <translation>Einen neuen Stil zur Stilliste hinzufügen.</translation>
    </message>
    <message>
        <source>Modify a Style.</source>
        <translation>Einen Stil ändern.</translation>
    </message>
    <message>
        <source>Delete a Style from the Style list.</source>
        <translation>Einen Stil aus der Stilliste löschen.</translation>
    </message>
    <message>
        <source>You can press the HELP button at any time if you aren&apos;t sure of anything.</source>
        <translation>Wenn Sie unsicher sind, können Sie jederzeit auf HILFE klicken.</translation>
    </message>
    <message>
        <source>To add a style to your list, click  NEXT.</source>
        <translation>Einen Stil hinzufügen: Klicken Sie auf WEITER.</translation>
    </message>
    <message>
        <source>Enter a description for your Style e.g. My Groovy Style</source>
        <translation>Geben Sie eine Bezeichnung für Ihren Stil ein, z. B. Mein toller Stil</translation>
    </message>
    <message>
        <source>Background Properties</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Choose a background image for your style.</source>
        <translation>Wählen Sie ein Hintergrundbild für Ihren Stil.</translation>
    </message>
    <message>
        <source>Background Colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Clear Image</source>
        <translation>Bild entfernen</translation>
    </message>
    <message>
        <source>Text/Link Colours</source>
        <translation>Text- und Linkfarben</translation>
    </message>
    <message>
        <source>Document Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Standard Link</source>
        <translation>Normaler Link</translation>
    </message>
    <message>
        <source>Active Link</source>
        <translation>Aktiver Link</translation>
    </message>
    <message>
        <source>Visited Link</source>
        <translation>Besuchter Link</translation>
    </message>
    <message>
        <source>To delete or move a style in the list below, select the list and then click on the DELETE button, or one of the arrows. The order of the styles in the list below will be the same in the &apos;Styles&apos; Section of your Vornix Express preview page.</source>
        <translation>Um einen Stil in der Liste unten zu löschen oder zu verschieben, wählen Sie ihn aus und klicken Sie auf LÖSCHEN oder einen der Pfeile. Die Reihenfolge der Stile in der Liste entspricht der im Bereich „Stile“ Ihrer Vornix-Express-Vorschauseite.</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>To modify the details of the Style, select a Style, and click NEXT</source>
        <translation>Zum Ändern eines Stils wählen Sie ihn aus und klicken auf WEITER</translation>
    </message>
    <message>
        <source>Click FINISH to return to Vornix Express.</source>
        <translation>Klicken Sie auf FERTIGSTELLEN, um zu Vornix Express zurückzukehren.</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;&lt;&lt; Back</source>
        <translation>&amp;&lt;&lt; Zurück</translation>
    </message>
    <message>
        <source>Next &gt;&amp;&gt;</source>
        <translation>Weiter &gt;&amp;&gt;</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertigstellen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmUpload</name>
    <message>
        <source>Uploading Files to Web Server</source>
        <translation>Dateien auf den Webserver hochladen</translation>
    </message>
    <message>
        <source>Upload Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>FTP Status:</source>
        <translation>FTP-Status:</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>ViewStep</name>
    <message>
        <source>Click the Web tab to preview your page.  You can change the look by returning to &apos;Build Your Page&apos;, or click on HTML to see the code Vornix Express has created.  If you know HTML, you can change the code to change your page.  If not - learn it right here!</source>
        <translation>Im Reiter Web sehen Sie die Vorschau Ihrer Seite; ändern können Sie sie unter „Seite bauen“. Unter HTML steht der Code, den Vornix Express erzeugt hat: Wer HTML kann, ändert dort die Seite – wer nicht, lernt es hier!</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
    <message>
        <source>Page Title:</source>
        <translation>Seitentitel:</translation>
    </message>
    <message>
        <source>Styles</source>
        <translation>Stile</translation>
    </message>
    <message>
        <source>Edit Styles</source>
        <translation>Stile ändern</translation>
    </message>
    <message>
        <source>Click here to toggle your preview size from normal to full screen.</source>
        <translation>Hier klicken, um die Vorschau zwischen normaler Größe und Vollbild umzuschalten.</translation>
    </message>
</context>
<context>
    <name>vx::HelpWindow</name>
    <message>
        <source>This help page is missing</source>
        <translation>Diese Hilfeseite fehlt</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>The help page for %1 could not be found in the folder %2.</source>
        <translation>Die Hilfeseite zu %1 wurde im Ordner %2 nicht gefunden.</translation>
    </message>
    <message>
        <source>help topic %1</source>
        <translation>Hilfethema %1</translation>
    </message>
    <message>
        <source>the contents page</source>
        <translation>die Inhaltsseite</translation>
    </message>
    <message>
        <source>There is no help for this item yet (help topic %1).</source>
        <translation>Zu diesem Element gibt es noch keine Hilfe (Hilfethema %1).</translation>
    </message>
</context>
<context>
    <name>vx::TChooseStep</name>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Re&amp;name</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>What&apos;s This?</source>
        <translation>Was ist das?</translation>
    </message>
</context>
<context>
    <name>vx::TServerTest</name>
    <message>
        <source>the login folder</source>
        <translation>der Anmeldeordner</translation>
    </message>
    <message>
        <source>%1 cannot be opened</source>
        <translation>%1 lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>%1 cannot be opened (the server says: %2)</source>
        <translation>%1 lässt sich nicht öffnen (der Server sagt: %2)</translation>
    </message>
    <message>
        <source>%1 opens</source>
        <translation>%1 lässt sich öffnen</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened: check its name (your provider tells it).</source>
        <translation>Der Ordner %1 lässt sich nicht öffnen: Prüfen Sie seinen Namen (Ihr Anbieter nennt ihn Ihnen).</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened: check its name, or choose %2.</source>
        <translation>Der Ordner %1 lässt sich nicht öffnen: Prüfen Sie seinen Namen, oder wählen Sie %2.</translation>
    </message>
    <message>
        <source>This folder cannot be written: ask your provider.</source>
        <translation>In diesen Ordner lässt sich nicht schreiben: Fragen Sie Ihren Anbieter.</translation>
    </message>
    <message>
        <source>This folder cannot be written: ask your provider, or choose %1.</source>
        <translation>In diesen Ordner lässt sich nicht schreiben: Fragen Sie Ihren Anbieter, oder wählen Sie %1.</translation>
    </message>
    <message>
        <source>you did not trust the server, so nothing was sent</source>
        <translation>Sie haben dem Server nicht vertraut, daher wurde nichts gesendet</translation>
    </message>
    <message>
        <source>Check the login name and the password.</source>
        <translation>Prüfen Sie den Benutzernamen und das Passwort.</translation>
    </message>
    <message>
        <source>could not be tried: %1</source>
        <translation>konnte nicht versucht werden: %1</translation>
    </message>
    <message>
        <source>logged in to %1 port %2 as %3</source>
        <translation>angemeldet bei %1, Port %2, als %3</translation>
    </message>
    <message>
        <source>its certificate is vouched for and names the server</source>
        <translation>sein Zertifikat ist beglaubigt und nennt den Server</translation>
    </message>
    <message>
        <source>its certificate is trusted by its fingerprint</source>
        <translation>seinem Zertifikat wird über seinen Fingerabdruck vertraut</translation>
    </message>
    <message>
        <source>used (%1), for the data connections too; %2</source>
        <translation>verwendet (%1), auch für die Datenverbindungen; %2</translation>
    </message>
    <message>
        <source>used (%1) for the login only: the server will not encrypt the files; %2</source>
        <translation>nur für die Anmeldung verwendet (%1): Der Server verschlüsselt die Dateien nicht; %2</translation>
    </message>
    <message>
        <source>off for this server: the password and the files travel unencrypted</source>
        <translation>für diesen Server ausgeschaltet: Passwort und Dateien gehen unverschlüsselt</translation>
    </message>
    <message>
        <source>not offered by the server: the password and the files travel unencrypted</source>
        <translation>vom Server nicht angeboten: Passwort und Dateien gehen unverschlüsselt</translation>
    </message>
    <message>
        <source>works</source>
        <translation>funktioniert</translation>
    </message>
    <message>
        <source>blocked</source>
        <translation>gesperrt</translation>
    </message>
    <message>
        <source>blocked (%1)</source>
        <translation>gesperrt (%1)</translation>
    </message>
    <message>
        <source>no test file could be made on this computer</source>
        <translation>auf diesem Computer ließ sich keine Testdatei anlegen</translation>
    </message>
    <message>
        <source>refused (the server says: %1)</source>
        <translation>abgelehnt (der Server sagt: %1)</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>abgelehnt</translation>
    </message>
    <message>
        <source>refused (%1)</source>
        <translation>abgelehnt (%1)</translation>
    </message>
    <message>
        <source>a test file of %1 bytes was stored as %2</source>
        <translation>eine Testdatei mit %1 Byte wurde als %2 gespeichert</translation>
    </message>
    <message>
        <source>the server holds %1 bytes of it instead of %2</source>
        <translation>der Server hat %1 Byte davon statt %2</translation>
    </message>
    <message>
        <source>the server does not hold it</source>
        <translation>der Server hat sie nicht</translation>
    </message>
    <message>
        <source>The server does not keep what it is sent here whole: ask your provider.</source>
        <translation>Der Server bewahrt hier nicht vollständig auf, was er bekommt: Fragen Sie Ihren Anbieter.</translation>
    </message>
    <message>
        <source>the server lists it, without its size</source>
        <translation>der Server führt sie auf, ohne ihre Größe</translation>
    </message>
    <message>
        <source>the server holds all %1 bytes</source>
        <translation>der Server hat alle %1 Byte</translation>
    </message>
    <message>
        <source>The server will not rename files in this folder, which publishing needs to put each file in place whole: ask your provider.</source>
        <translation>Der Server benennt in diesem Ordner keine Dateien um, was das Veröffentlichen braucht, um jede Datei vollständig an ihren Platz zu legen: Fragen Sie Ihren Anbieter.</translation>
    </message>
    <message>
        <source>renamed it to %1</source>
        <translation>in %1 umbenannt</translation>
    </message>
    <message>
        <source>deleted it: nothing is left on the server</source>
        <translation>gelöscht: Auf dem Server bleibt nichts zurück</translation>
    </message>
    <message>
        <source>; the test file %1 is left in the folder</source>
        <translation>; die Testdatei %1 bleibt im Ordner</translation>
    </message>
    <message>
        <source>The server will not delete files in this folder: publishing works, but cannot remove files no page uses any more. Delete %1 by other means.</source>
        <translation>Der Server löscht in diesem Ordner keine Dateien: Das Veröffentlichen funktioniert, kann aber Dateien, die keine Seite mehr verwendet, nicht entfernen. Löschen Sie %1 auf anderem Weg.</translation>
    </message>
    <message>
        <source>Passive mode is blocked; active mode works and will be used for this server.</source>
        <translation>Der passive Modus ist gesperrt; der aktive Modus funktioniert und wird für diesen Server verwendet.</translation>
    </message>
    <message>
        <source>Active mode is blocked; passive mode works and will be used for this server.</source>
        <translation>Der aktive Modus ist gesperrt; der passive Modus funktioniert und wird für diesen Server verwendet.</translation>
    </message>
    <message>
        <source>Neither passive nor active data connections get through: something between you and the server (a firewall) blocks them. Ask your provider.</source>
        <translation>Weder passive noch aktive Datenverbindungen kommen durch: Etwas zwischen Ihnen und dem Server (eine Firewall) sperrt sie. Fragen Sie Ihren Anbieter.</translation>
    </message>
    <message>
        <source>Connect and log in</source>
        <translation>Verbinden und anmelden</translation>
    </message>
    <message>
        <source>Encryption (TLS)</source>
        <translation>Verschlüsselung (TLS)</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Passive mode</source>
        <translation>Passiver Modus</translation>
    </message>
    <message>
        <source>Active mode</source>
        <translation>Aktiver Modus</translation>
    </message>
    <message>
        <source>Write a test file</source>
        <translation>Testdatei schreiben</translation>
    </message>
    <message>
        <source>Its size</source>
        <translation>Ihre Größe</translation>
    </message>
    <message>
        <source>Rename it</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Delete it</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>vx::TfrmAbout</name>
    <message>
        <source>You bloody beauty %1!</source>
        <translation>Du Prachtstück, %1!</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Artwork</name>
    <message>
        <source>the easy way to the Web!</source>
        <comment>product/tagline</comment>
        <translation>le chemin facile vers le Web&#xa0;!</translation>
    </message>
    <message>
        <source>choose</source>
        <comment>toolbar/steps</comment>
        <translation>choisir</translation>
    </message>
    <message>
        <source>your page</source>
        <comment>toolbar/steps</comment>
        <translation>votre page</translation>
    </message>
    <message>
        <source>build</source>
        <comment>toolbar/steps</comment>
        <translation>construire</translation>
    </message>
    <message>
        <source>view</source>
        <comment>toolbar/steps</comment>
        <translation>voir</translation>
    </message>
    <message>
        <source>send</source>
        <comment>toolbar/steps</comment>
        <translation>envoyer</translation>
    </message>
    <message>
        <source>to the net</source>
        <comment>toolbar/steps</comment>
        <translation>sur le Net</translation>
    </message>
    <message>
        <source>send</source>
        <comment>toolbar/pluginStep4</comment>
        <translation>envoyer</translation>
    </message>
    <message>
        <source>to Vornix</source>
        <comment>toolbar/pluginStep4</comment>
        <translation>à Vornix</translation>
    </message>
    <message>
        <source>plug-in</source>
        <comment>toolbar/pluginNote</comment>
        <translation>module</translation>
    </message>
    <message>
        <source>Paragraph</source>
        <comment>bricks/names</comment>
        <translation>Paragraphe</translation>
    </message>
    <message>
        <source>Link</source>
        <comment>bricks/names</comment>
        <translation>Lien</translation>
    </message>
    <message>
        <source>Image</source>
        <comment>bricks/names</comment>
        <translation>Image</translation>
    </message>
    <message>
        <source>Heading</source>
        <comment>bricks/names</comment>
        <translation>Titre</translation>
    </message>
    <message>
        <source>E-mail</source>
        <comment>bricks/names</comment>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Line</source>
        <comment>bricks/names</comment>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>bricks/names</comment>
        <translation>Son</translation>
    </message>
    <message>
        <source>Paragraph</source>
        <comment>bricks/titles</comment>
        <translation>Paragraphe</translation>
    </message>
    <message>
        <source>Link</source>
        <comment>bricks/titles</comment>
        <translation>Lien</translation>
    </message>
    <message>
        <source>Image</source>
        <comment>bricks/titles</comment>
        <translation>Image</translation>
    </message>
    <message>
        <source>Heading</source>
        <comment>bricks/titles</comment>
        <translation>Titre</translation>
    </message>
    <message>
        <source>E-mail Link</source>
        <comment>bricks/titles</comment>
        <translation>Lien e-mail</translation>
    </message>
    <message>
        <source>Line</source>
        <comment>bricks/titles</comment>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>bricks/titles</comment>
        <translation>Son</translation>
    </message>
    <message>
        <source>your page</source>
        <comment>web/yourPage</comment>
        <translation>ma page</translation>
    </message>
    <message>
        <source>free pictures</source>
        <comment>web/partners/*/tagline</comment>
        <translation>images libres</translation>
    </message>
    <message>
        <source>web hosting</source>
        <comment>web/partners/*/tagline</comment>
        <translation>hébergement</translation>
    </message>
    <message>
        <source>Good on ya,</source>
        <comment>splash/greeting</comment>
        <translation>Allez,</translation>
    </message>
    <message>
        <source>mate!</source>
        <comment>splash/greeting</comment>
        <translation>en route&#xa0;!</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>wizards/style</comment>
        <translation>Styles</translation>
    </message>
    <message>
        <source>Wizard</source>
        <comment>wizards/style</comment>
        <translation>Assistant</translation>
    </message>
    <message>
        <source>Server</source>
        <comment>wizards/server</comment>
        <translation>Serveurs</translation>
    </message>
    <message>
        <source>Wizard</source>
        <comment>wizards/server</comment>
        <translation>Assistant</translation>
    </message>
    <message>
        <source>You&apos;re on</source>
        <comment>joy</comment>
        <translation>Vous voilà</translation>
    </message>
    <message>
        <source>the Web!</source>
        <comment>joy</comment>
        <translation>sur le Web&#xa0;!</translation>
    </message>
</context>
<context>
    <name>ChooseStep</name>
    <message>
        <source>Welcome to Vornix Express, the easy way to the Web!</source>
        <translation>Bienvenue dans Vornix Express, le chemin facile vers le Web&#xa0;!</translation>
    </message>
    <message>
        <source>You can choose a pre-designed page template below, or skip straight to &apos;build your page&apos; and design your page from scratch.  (You can change any page, any time, by moving WebBlocks.)</source>
        <translation>Vous pouvez choisir ci-dessous un modèle de page tout prêt, ou passer directement à «&#xa0;construire la page&#xa0;» et concevoir votre page de zéro. (Vous pouvez modifier n’importe quelle page, à tout moment, en déplaçant les blocs Web.)</translation>
    </message>
    <message>
        <source> Web Pages:</source>
        <translation> Pages Web&#xa0;:</translation>
    </message>
    <message>
        <source>Select your file to open.</source>
        <translation>Choisissez le fichier à ouvrir.</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Aperçu&#xa0;:</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>cannot open: %1</source>
        <translation>impossible d’ouvrir&#xa0;: %1</translation>
    </message>
    <message>
        <source>not a Vornix Express file: %1</source>
        <translation>pas un fichier Vornix Express&#xa0;: %1</translation>
    </message>
    <message>
        <source>warning: %1 ends early; %2 blocks read</source>
        <translation>avertissement&#xa0;: %1 se termine trop tôt&#xa0;; %2 blocs lus</translation>
    </message>
    <message>
        <source>block %1</source>
        <translation>bloc %1</translation>
    </message>
    <message>
        <source>style</source>
        <translation>style</translation>
    </message>
    <message>
        <source>HTML line %1</source>
        <translation>ligne HTML %1</translation>
    </message>
    <message>
        <source>usage: vxexpress-cli %1</source>
        <translation>utilisation&#xa0;: vxexpress-cli %1</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>impossible de lire&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>cannot write the output</source>
        <translation>impossible d’écrire la sortie</translation>
    </message>
    <message>
        <source>warning: %1 ends early (%2); %3 blocks read</source>
        <translation>avertissement&#xa0;: %1 se termine trop tôt (%2)&#xa0;; %3 blocs lus</translation>
    </message>
    <message>
        <source>usage: vxexpress-cli servers</source>
        <translation>utilisation&#xa0;: vxexpress-cli servers</translation>
    </message>
    <message>
        <source>: cannot read the password file %1</source>
        <translation>: impossible de lire le fichier de mot de passe %1</translation>
    </message>
    <message>
        <source>: the password file %1 belongs to another user; use a file of your own</source>
        <translation>: le fichier de mot de passe %1 appartient à un autre utilisateur&#xa0;; utilisez un fichier à vous</translation>
    </message>
    <message>
        <source>: the password file %1 is open to other users (mode %2); make it yours alone with chmod 600 %1</source>
        <translation>: le fichier de mot de passe %1 est ouvert aux autres utilisateurs (mode %2)&#xa0;; réservez-le à vous seul avec chmod 600 %1</translation>
    </message>
    <message>
        <source>vxexpress-cli: unknown command: %1</source>
        <translation>vxexpress-cli&#xa0;: commande inconnue&#xa0;: %1</translation>
    </message>
    <message>
        <source>usage: vxexpress-cli COMMAND [ARGS]; commands:</source>
        <translation>utilisation&#xa0;: vxexpress-cli COMMANDE [ARGUMENTS]&#xa0;; commandes&#xa0;:</translation>
    </message>
</context>
<context>
    <name>EditorExport</name>
    <message>
        <source>The HTML file %1 already exists. Do you wish to overwrite it?</source>
        <translation>Le fichier HTML %1 existe déjà. Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>The HTML file %1 has been created and can now be opened within Vornix Professional.<byte value="xd"/>
Any related images have been copied to the %2 directory.</source>
        <translation>Le fichier HTML %1 a été créé et peut maintenant être ouvert dans Vornix Professional.<byte value="xd"/>
Les images associées ont été copiées dans le répertoire %2.<byte value="xd"/>
Les images associées ont été copiées dans le répertoire %2.<byte value="xd"/>
Les images associées ont été copiées dans le répertoire %2.</translation>
    </message>
    <message>
        <source>The backround image %1 has been copied to the %2 directory.</source>
        <translation>L’image de fond %1 a été copiée dans le répertoire %2.</translation>
    </message>
</context>
<context>
    <name>SendStep</name>
    <message>
        <source> WWW Server to Upload to:</source>
        <translation> Serveur WWW de destination&#xa0;:</translation>
    </message>
    <message>
        <source>Edit WWW Server List</source>
        <translation>Modifier les serveurs</translation>
    </message>
    <message>
        <source>Files to upload to the server:</source>
        <translation>Fichiers à envoyer sur le serveur&#xa0;:</translation>
    </message>
    <message>
        <source>Send every file</source>
        <translation>Envoyer tous les fichiers</translation>
    </message>
    <message>
        <source>Insert Vornix Express Logo</source>
        <translation>Insérer le logo Vornix Express</translation>
    </message>
    <message>
        <source>Now that you have completed your Web Page, you can upload it to your Web Server.  Once you have chosen your WWW server to upload to, simply click on the flashing Web Page and your page will be transferred to the internet.</source>
        <translation>Votre page Web est terminée, vous pouvez maintenant l’envoyer sur votre serveur Web. Une fois le serveur WWW choisi, cliquez simplement sur la page Web qui clignote et votre page sera transférée sur Internet.</translation>
    </message>
    <message>
        <source>Rotate Web</source>
        <translation>Tourner le Web</translation>
    </message>
    <message>
        <source>Click the logo to visit  Vantrel</source>
        <translation>Cliquez sur le logo pour visiter  Vantrel</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Next &gt;&amp;&gt;</source>
        <comment>0</comment>
        <translation>Suivant &gt;&amp;&gt;</translation>
    </message>
    <message>
        <source>&amp;&lt;&lt; Back</source>
        <comment>1</comment>
        <translation>&amp;&lt;&lt; Précédent</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <comment>2</comment>
        <translation>&amp;Avancé</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <comment>3</comment>
        <translation>&amp;Terminer</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <comment>4</comment>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <comment>5</comment>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <comment>6</comment>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <comment>7</comment>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>8</comment>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <comment>9</comment>
        <translation>&amp;Supprimer</translation>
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
        <translation>6 (la plus épaisse)</translation>
    </message>
    <message>
        <source>5 (Thicker)</source>
        <comment>18</comment>
        <translation>5 (plus épaisse)</translation>
    </message>
    <message>
        <source>4 (Thick)</source>
        <comment>19</comment>
        <translation>4 (épaisse)</translation>
    </message>
    <message>
        <source>3 (Thin)</source>
        <comment>20</comment>
        <translation>3 (fine)</translation>
    </message>
    <message>
        <source>2 (Thinner)</source>
        <comment>21</comment>
        <translation>2 (plus fine)</translation>
    </message>
    <message>
        <source>1 (Thinnest)</source>
        <comment>22</comment>
        <translation>1 (la plus fine)</translation>
    </message>
    <message>
        <source>1 (Largest)</source>
        <comment>23</comment>
        <translation>1 (le plus grand)</translation>
    </message>
    <message>
        <source>2 (Larger)</source>
        <comment>24</comment>
        <translation>2 (plus grand)</translation>
    </message>
    <message>
        <source>3 (Large)</source>
        <comment>25</comment>
        <translation>3 (grand)</translation>
    </message>
    <message>
        <source>4 (Small)</source>
        <comment>26</comment>
        <translation>4 (petit)</translation>
    </message>
    <message>
        <source>5 (Smaller)</source>
        <comment>27</comment>
        <translation>5 (plus petit)</translation>
    </message>
    <message>
        <source>6 (Smallest)</source>
        <comment>28</comment>
        <translation>6 (le plus petit)</translation>
    </message>
    <message>
        <source>Don&apos;t show this screen again.</source>
        <comment>30</comment>
        <translation>Ne plus afficher cet écran.</translation>
    </message>
    <message>
        <source>[None]</source>
        <comment>31</comment>
        <translation>[Aucun]</translation>
    </message>
    <message>
        <source>Arial</source>
        <comment>32</comment>
        <translation>Arial</translation>
    </message>
    <message>
        <source>Untitled</source>
        <comment>33</comment>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>You must first save the current document before uploading to a Web Server.</source>
        <comment>34</comment>
        <translation>Vous devez d’abord enregistrer le document avant de l’envoyer sur un serveur Web.</translation>
    </message>
    <message>
        <source>You need to choose a Web Server to upload your files to.</source>
        <comment>35</comment>
        <translation>Choisissez le serveur Web sur lequel envoyer vos fichiers.</translation>
    </message>
    <message>
        <source>Do you want to close the wizard? What you have typed and changed in it is not saved, and will be lost.</source>
        <comment>36</comment>
        <translation>Voulez-vous fermer l’assistant&#xa0;? Ce que vous y avez saisi et modifié n’est pas enregistré et sera perdu.</translation>
    </message>
    <message>
        <source>Before continuing, you will need to save the Vornix Express File.</source>
        <comment>100</comment>
        <translation>Avant de continuer, vous devez enregistrer le fichier Vornix Express.</translation>
    </message>
    <message>
        <source>Before continuing, you will need to save changes to the Vornix Express File.</source>
        <comment>101</comment>
        <translation>Avant de continuer, vous devez enregistrer les modifications du fichier Vornix Express.</translation>
    </message>
    <message>
        <source>You have made changes to your HTML. If you go back now, you will lose these changes. Do you want to go back?</source>
        <comment>102</comment>
        <translation>Vous avez modifié votre HTML. Si vous revenez en arrière maintenant, ces modifications seront perdues. Voulez-vous revenir en arrière&#xa0;?</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your Vornix Express File?</source>
        <comment>103</comment>
        <translation>Voulez-vous enregistrer les modifications de votre fichier Vornix Express&#xa0;?</translation>
    </message>
    <message>
        <source>Vornix Express Version 1.5 Document</source>
        <comment>104</comment>
        <translation>Document Vornix Express version 1.5</translation>
    </message>
    <message>
        <source>The changes to this page cannot be saved yet, and will be lost when Vornix Express closes. Close it anyway?</source>
        <comment>105</comment>
        <translation>Les modifications de cette page ne peuvent pas encore être enregistrées et seront perdues à la fermeture de Vornix Express. Fermer quand même&#xa0;?</translation>
    </message>
    <message>
        <source>There is already a page called &quot;%1&quot;. Please choose another name.</source>
        <comment>110</comment>
        <translation>Une page nommée «&#xa0;%1&#xa0;» existe déjà. Veuillez choisir un autre nom.</translation>
    </message>
    <message>
        <source>Vornix Express could not save &quot;%1&quot; (%2). Your page is still open: make room on the disk or choose another folder, then save again.</source>
        <comment>111</comment>
        <translation>Vornix Express n’a pas pu enregistrer «&#xa0;%1&#xa0;» (%2). Votre page est toujours ouverte&#xa0;: libérez de la place sur le disque ou choisissez un autre dossier, puis enregistrez à nouveau.</translation>
    </message>
    <message>
        <source>Vornix Express could not write the HTML file &quot;%1&quot; (%2). Make room on the disk or check that the folder may be written to, then try again.</source>
        <comment>112</comment>
        <translation>Vornix Express n’a pas pu écrire le fichier HTML «&#xa0;%1&#xa0;» (%2). Libérez de la place sur le disque ou vérifiez que le dossier est accessible en écriture, puis réessayez.</translation>
    </message>
    <message>
        <source>Vornix Express could not copy the picture &quot;%1&quot; into &quot;%2&quot; (%3). The image block is as it was: make room on the disk or check that the folder may be written to, then choose the picture again.</source>
        <comment>113</comment>
        <translation>Vornix Express n’a pas pu copier l’image «&#xa0;%1&#xa0;» dans «&#xa0;%2&#xa0;» (%3). Le bloc image est inchangé&#xa0;: libérez de la place sur le disque ou vérifiez que le dossier est accessible en écriture, puis choisissez à nouveau l’image.</translation>
    </message>
    <message>
        <source>Vornix Express could not copy the sound &quot;%1&quot; into &quot;%2&quot; (%3). The sound block is as it was: make room on the disk or check that the folder may be written to, then choose the sound again.</source>
        <comment>114</comment>
        <translation>Vornix Express n’a pas pu copier le son «&#xa0;%1&#xa0;» dans «&#xa0;%2&#xa0;» (%3). Le bloc son est inchangé&#xa0;: libérez de la place sur le disque ou vérifiez que le dossier est accessible en écriture, puis choisissez à nouveau le son.</translation>
    </message>
    <message>
        <source>Vornix Express could read only part of &quot;%1&quot;: %2. The page shows what came before that point. The file itself is left as it was: to keep what was read, save the page under a new name.</source>
        <comment>115</comment>
        <translation>Vornix Express n’a pu lire qu’une partie de «&#xa0;%1&#xa0;»&#xa0;: %2. La page montre ce qui précédait cet endroit. Le fichier lui-même reste tel quel&#xa0;: pour garder ce qui a été lu, enregistrez la page sous un nouveau nom.</translation>
    </message>
    <message>
        <source>Vornix Express could not read &quot;%1&quot;. Check that it is a file you may read, then open it again.</source>
        <comment>116</comment>
        <translation>Vornix Express n’a pas pu lire «&#xa0;%1&#xa0;». Vérifiez que vous avez le droit de lire ce fichier, puis ouvrez-le à nouveau.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a page or template that this version of Vornix Express can read.</source>
        <comment>117</comment>
        <translation>«&#xa0;%1&#xa0;» n’est pas une page ni un modèle que cette version de Vornix Express sait lire.</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <comment>118</comment>
        <translation>le fichier est tronqué</translation>
    </message>
    <message>
        <source>it holds a kind of Web Block that this version does not know</source>
        <comment>119</comment>
        <translation>il contient un type de bloc Web que cette version ne connaît pas</translation>
    </message>
    <message>
        <source>its count of Web Blocks is wrong</source>
        <comment>120</comment>
        <translation>son nombre de blocs Web est faux</translation>
    </message>
    <message>
        <source>Uploading Files to Web Server</source>
        <comment>200</comment>
        <translation>Envoi des fichiers sur le serveur Web</translation>
    </message>
    <message>
        <source>Upload Progress:</source>
        <comment>201</comment>
        <translation>Progression&#xa0;:</translation>
    </message>
    <message>
        <source>FTP Status:</source>
        <comment>202</comment>
        <translation>État FTP&#xa0;:</translation>
    </message>
    <message>
        <source>Connection to Web Server cancelled.</source>
        <comment>203</comment>
        <translation>Connexion au serveur Web annulée.</translation>
    </message>
    <message>
        <source>Connecting to </source>
        <comment>204</comment>
        <translation>Connexion à </translation>
    </message>
    <message>
        <source>Couldn&apos;t change to the specified directory.</source>
        <comment>205</comment>
        <translation>Impossible d’ouvrir le répertoire indiqué.</translation>
    </message>
    <message>
        <source>Please check your directory details and try again.</source>
        <comment>206</comment>
        <translation>Veuillez vérifier les informations sur le répertoire et réessayer.</translation>
    </message>
    <message>
        <source>Uploading files to Web Server...</source>
        <comment>207</comment>
        <translation>Envoi des fichiers sur le serveur Web…</translation>
    </message>
    <message>
        <source>An error has occurred uploading the files to your Web server.</source>
        <comment>208</comment>
        <translation>Une erreur s’est produite lors de l’envoi des fichiers sur votre serveur Web.</translation>
    </message>
    <message>
        <source>Disconnecting from Web Server...</source>
        <comment>209</comment>
        <translation>Déconnexion du serveur Web…</translation>
    </message>
    <message>
        <source>Upload Completed.</source>
        <comment>211</comment>
        <translation>Envoi terminé.</translation>
    </message>
    <message>
        <source>Couldn&apos;t log in.  Please check that the Login and Password are correct.</source>
        <comment>212</comment>
        <translation>Connexion impossible. Veuillez vérifier que l’identifiant et le mot de passe sont corrects.</translation>
    </message>
    <message>
        <source>These files were not sent to your Web server:</source>
        <comment>213</comment>
        <translation>Ces fichiers n’ont pas été envoyés sur votre serveur Web&#xa0;:</translation>
    </message>
    <message>
        <source>it lies outside the folder of your Web pages</source>
        <comment>214</comment>
        <translation>il se trouve hors du dossier de vos pages Web</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <comment>215</comment>
        <translation>le fichier est introuvable</translation>
    </message>
    <message>
        <source>the server did not store it</source>
        <comment>216</comment>
        <translation>le serveur ne l’a pas enregistré</translation>
    </message>
    <message>
        <source>%1 (not sent: %2)</source>
        <comment>217</comment>
        <translation>%1 (non envoyé&#xa0;: %2)</translation>
    </message>
    <message>
        <source>...and %1 more.</source>
        <comment>218</comment>
        <translation>… et %1 de plus.</translation>
    </message>
    <message>
        <source>Please enter the password for %1 on %2:</source>
        <comment>219</comment>
        <translation>Veuillez saisir le mot de passe de %1 sur %2&#xa0;:</translation>
    </message>
    <message>
        <source>Remember this password</source>
        <comment>220</comment>
        <translation>Mémoriser ce mot de passe</translation>
    </message>
    <message>
        <source>Password</source>
        <comment>221</comment>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Your WWW Server List could not be saved. Please check that there is room on your disk and try again.</source>
        <comment>222</comment>
        <translation>Votre liste des serveurs WWW n’a pas pu être enregistrée. Veuillez vérifier qu’il reste de la place sur le disque et réessayer.</translation>
    </message>
    <message>
        <source>Sending %1 (%2 of %3)...</source>
        <comment>223</comment>
        <translation>Envoi de %1 (%2 sur %3)…</translation>
    </message>
    <message>
        <source>Files sent: %1, unchanged: %2.</source>
        <comment>224</comment>
        <translation>Fichiers envoyés&#xa0;: %1, inchangés&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Server Certificate</source>
        <comment>240</comment>
        <translation>Certificat du serveur</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified (%2).</source>
        <comment>241</comment>
        <translation>Le certificat de %1 n’a pas pu être vérifié (%2).</translation>
    </message>
    <message>
        <source>The certificate of %1 has changed since you trusted it, and the new one could not be verified (%2). Servers get new certificates now and then, but this can also mean that someone is trying to come between you and your server.</source>
        <comment>242</comment>
        <translation>Le certificat de %1 a changé depuis que vous lui avez fait confiance, et le nouveau n’a pas pu être vérifié (%2). Les serveurs reçoivent de temps en temps de nouveaux certificats, mais cela peut aussi signifier que quelqu’un tente de s’interposer entre vous et votre serveur.</translation>
    </message>
    <message>
        <source>Made out to: %1<byte value="xd"/>
Issued by: %2<byte value="xd"/>
Valid from %3 to %4<byte value="xd"/>
SHA-256 fingerprint:<byte value="xd"/>
%5</source>
        <comment>243</comment>
        <translation>Délivré à&#xa0;: %1<byte value="xd"/>
Délivré par&#xa0;: %2<byte value="xd"/>
Valide du %3 au %4<byte value="xd"/>
Empreinte SHA-256&#xa0;:<byte value="xd"/>
%5<byte value="xd"/>
Délivré par&#xa0;: %2<byte value="xd"/>
Valide du %3 au %4<byte value="xd"/>
Empreinte SHA-256&#xa0;:<byte value="xd"/>
%5<byte value="xd"/>
Délivré par&#xa0;: %2<byte value="xd"/>
Valide du %3 au %4<byte value="xd"/>
Empreinte SHA-256&#xa0;:<byte value="xd"/>
%5</translation>
    </message>
    <message>
        <source>Do you want to trust this certificate for this server from now on? Only answer Yes if you know it is your server&apos;s own: your provider can tell you its fingerprint.</source>
        <comment>244</comment>
        <translation>Voulez-vous désormais faire confiance à ce certificat pour ce serveur&#xa0;? Ne répondez Oui que si vous savez que c’est celui de votre serveur&#xa0;: votre fournisseur peut vous indiquer son empreinte.</translation>
    </message>
    <message>
        <source>Your page is live at %1</source>
        <comment>270</comment>
        <translation>Votre page est en ligne sur %1</translation>
    </message>
    <message>
        <source>%1 still shows the page as it was before this upload. Your Web server may keep an older copy for a while: look again in a few minutes.</source>
        <comment>271</comment>
        <translation>%1 montre encore la page telle qu’elle était avant cet envoi. Votre serveur Web en garde peut-être une ancienne copie pendant un moment&#xa0;: regardez à nouveau dans quelques minutes.</translation>
    </message>
    <message>
        <source>%1 shows a page that differs from the one you sent (%2 bytes arrived, %3 were sent).</source>
        <comment>272</comment>
        <translation>%1 montre une page différente de celle que vous avez envoyée (%2 octets reçus, %3 envoyés).</translation>
    </message>
    <message>
        <source>Your page could not be checked at %1: the Web server answered &quot;%2&quot;.</source>
        <comment>273</comment>
        <translation>Votre page n’a pas pu être vérifiée à l’adresse %1&#xa0;: le serveur Web a répondu «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Your page could not be checked at %1: %2</source>
        <comment>274</comment>
        <translation>Votre page n’a pas pu être vérifiée à l’adresse %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 did not answer within %2 seconds, so your page could not be checked.</source>
        <comment>275</comment>
        <translation>%1 n’a pas répondu dans les %2 secondes, votre page n’a donc pas pu être vérifiée.</translation>
    </message>
    <message>
        <source>%1 sends visitors to another site (%2), so your page could not be checked.</source>
        <comment>276</comment>
        <translation>%1 renvoie les visiteurs vers un autre site (%2), votre page n’a donc pas pu être vérifiée.</translation>
    </message>
    <message>
        <source>Checking your page at %1...</source>
        <comment>277</comment>
        <translation>Vérification de votre page à l’adresse %1…</translation>
    </message>
    <message>
        <source>the file could not be read</source>
        <comment>278</comment>
        <translation>le fichier n’a pas pu être lu</translation>
    </message>
    <message>
        <source>Your Web site was not changed: it still shows your page as it was before this upload.</source>
        <comment>279</comment>
        <translation>Votre site Web n’a pas été modifié&#xa0;: il montre toujours votre page telle qu’elle était avant cet envoi.</translation>
    </message>
    <message>
        <source>the server holds %1 bytes of it instead of %2</source>
        <comment>280</comment>
        <translation>le serveur en a %1 octets au lieu de %2</translation>
    </message>
    <message>
        <source>Putting the new files in place...</source>
        <comment>281</comment>
        <translation>Mise en place des nouveaux fichiers…</translation>
    </message>
    <message>
        <source>Removing the unfinished files from your Web server...</source>
        <comment>282</comment>
        <translation>Suppression des fichiers inachevés de votre serveur Web…</translation>
    </message>
    <message>
        <source>not put in place, as the upload stopped</source>
        <comment>283</comment>
        <translation>non mis en place, car l’envoi s’est arrêté</translation>
    </message>
    <message>
        <source>These files could not be put in place on your Web server:</source>
        <comment>284</comment>
        <translation>Ces fichiers n’ont pas pu être mis en place sur votre serveur Web&#xa0;:</translation>
    </message>
    <message>
        <source>Checking which files have changed...</source>
        <comment>285</comment>
        <translation>Recherche des fichiers modifiés…</translation>
    </message>
    <message>
        <source>Deleting files from your Web server...</source>
        <comment>286</comment>
        <translation>Suppression de fichiers sur votre serveur Web…</translation>
    </message>
    <message>
        <source>the server did not delete it</source>
        <comment>287</comment>
        <translation>le serveur ne l’a pas supprimé</translation>
    </message>
    <message>
        <source>Your page on the Web server was not changed, though some of the files it uses may already be their new versions. Send the page again to finish.</source>
        <comment>288</comment>
        <translation>Votre page sur le serveur Web n’a pas été modifiée, mais certains des fichiers qu’elle utilise sont peut-être déjà dans leur nouvelle version. Envoyez à nouveau la page pour terminer.</translation>
    </message>
    <message>
        <source>Putting the new files in place. The upload stops as soon as they all are.</source>
        <comment>290</comment>
        <translation>Mise en place des nouveaux fichiers. L’envoi s’arrête dès qu’ils le sont tous.</translation>
    </message>
    <message>
        <source>the server did not let it take its name (%1)</source>
        <comment>291</comment>
        <translation>le serveur ne l’a pas laissé prendre son nom (%1)</translation>
    </message>
    <message>
        <source>Server Key</source>
        <comment>310</comment>
        <translation>Clé du serveur</translation>
    </message>
    <message>
        <source>Vornix Express has not met the server %1 before, so it cannot yet be sure that it is your server and not another one pretending to be it.</source>
        <comment>311</comment>
        <translation>Vornix Express ne connaît pas encore le serveur %1&#xa0;; il ne peut donc pas encore être sûr que c’est bien votre serveur et non un autre qui se fait passer pour lui.</translation>
    </message>
    <message>
        <source>Its %1 key has the fingerprint:<byte value="xd"/>
%2</source>
        <comment>312</comment>
        <translation>Sa clé %1 a pour empreinte&#xa0;:<byte value="xd"/>
%2<byte value="xd"/>
%2<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Do you want to trust this key for this server from now on? Only answer Yes if you know it is your server&apos;s own: your provider can tell you its fingerprint. Vornix Express keeps it in %1, where ssh finds it too.</source>
        <comment>313</comment>
        <translation>Voulez-vous désormais faire confiance à cette clé pour ce serveur&#xa0;? Ne répondez Oui que si vous savez que c’est celle de votre serveur&#xa0;: votre fournisseur peut vous indiquer son empreinte. Vornix Express la conserve dans %1, où ssh la trouve aussi.</translation>
    </message>
    <message>
        <source>Please enter the passphrase of your key %1:</source>
        <comment>314</comment>
        <translation>Veuillez saisir la phrase de passe de votre clé %1&#xa0;:</translation>
    </message>
    <message>
        <source>That passphrase did not open your key %1. Please enter it again:</source>
        <comment>315</comment>
        <translation>Cette phrase de passe n’a pas ouvert votre clé %1. Veuillez la saisir à nouveau&#xa0;:</translation>
    </message>
    <message>
        <source>Passphrase</source>
        <comment>316</comment>
        <translation>Phrase de passe</translation>
    </message>
    <message>
        <source>The server %1 refused the connection on port %2: nothing there takes file transfers. Please check the server&apos;s name and port.</source>
        <comment>330</comment>
        <translation>Le serveur %1 a refusé la connexion sur le port %2&#xa0;: rien n’y accepte de transferts de fichiers. Veuillez vérifier le nom et le port du serveur.</translation>
    </message>
    <message>
        <source>The server %1 could not be found. Please check its name, and that this computer is connected to the Internet.</source>
        <comment>331</comment>
        <translation>Le serveur %1 est introuvable. Veuillez vérifier son nom, et que cet ordinateur est connecté à Internet.</translation>
    </message>
    <message>
        <source>The server %1 did not answer on port %2. Please check the server&apos;s name and port, and that this computer is connected to the Internet.</source>
        <comment>332</comment>
        <translation>Le serveur %1 n’a pas répondu sur le port %2. Veuillez vérifier le nom et le port du serveur, et que cet ordinateur est connecté à Internet.</translation>
    </message>
    <message>
        <source>The server %1 closed the connection before you were logged in. Please try again later.</source>
        <comment>333</comment>
        <translation>Le serveur %1 a fermé la connexion avant que vous soyez connecté. Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>The connection to %1 was closed because the server broke the rules of its protocol, so nothing more was sent to it. %2</source>
        <comment>334</comment>
        <translation>La connexion à %1 a été fermée parce que le serveur a enfreint les règles de son protocole&#xa0;; plus rien ne lui a été envoyé. %2</translation>
    </message>
    <message>
        <source>The password stored for this server cannot be opened on this computer; type it again.</source>
        <comment>335</comment>
        <translation>Le mot de passe enregistré pour ce serveur ne peut pas être ouvert sur cet ordinateur&#xa0;; saisissez-le à nouveau.</translation>
    </message>
    <message>
        <source>The key file %1, which opens the passwords stored for your servers, %2. It is kept as it is while stored passwords need it: put the right key back there, or move it away and type the passwords again.</source>
        <comment>336</comment>
        <translation>Le fichier de clé %1, qui ouvre les mots de passe enregistrés pour vos serveurs, %2. Il reste tel quel tant que des mots de passe enregistrés en ont besoin&#xa0;: remettez-y la bonne clé, ou déplacez-la et saisissez à nouveau les mots de passe.</translation>
    </message>
    <message>
        <source>holds %1 bytes instead of 32</source>
        <comment>337</comment>
        <translation>contient %1 octets au lieu de 32</translation>
    </message>
    <message>
        <source>is no file (a folder, perhaps)</source>
        <comment>338</comment>
        <translation>n’est pas un fichier (peut-être un dossier)</translation>
    </message>
    <message>
        <source>is a symbolic link, which is never followed</source>
        <comment>339</comment>
        <translation>est un lien symbolique, qui n’est jamais suivi</translation>
    </message>
    <message>
        <source>belongs to another user</source>
        <comment>340</comment>
        <translation>appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <comment>341</comment>
        <translation>ne peut pas être lu (%1)</translation>
    </message>
    <message>
        <source>the server said it took its name, but it does not hold it under that name</source>
        <comment>342</comment>
        <translation>le serveur a dit qu’il avait pris son nom, mais il ne l’a pas sous ce nom</translation>
    </message>
    <message>
        <source>Your page is live at %1, but 1 picture is missing on the Web: %2.</source>
        <comment>343</comment>
        <translation>Votre page est en ligne sur %1, mais 1 image manque sur le Web&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Your page is live at %1, but %2 pictures are missing on the Web: %3.</source>
        <comment>344</comment>
        <translation>Votre page est en ligne sur %1, mais %2 images manquent sur le Web&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Your page is live at %1, but 1 file it uses is missing on the Web: %2.</source>
        <comment>345</comment>
        <translation>Votre page est en ligne sur %1, mais 1 fichier qu’elle utilise manque sur le Web&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Your page is live at %1, but %2 files it uses are missing on the Web: %3.</source>
        <comment>346</comment>
        <translation>Votre page est en ligne sur %1, mais %2 fichiers qu’elle utilise manquent sur le Web&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Sending every file puts them back.</source>
        <comment>347</comment>
        <translation>Tout renvoyer les remet en place.</translation>
    </message>
    <message>
        <source>Reading the pages on your Web server...</source>
        <comment>348</comment>
        <translation>Lecture des pages de votre serveur Web…</translation>
    </message>
    <message>
        <source>the pages on your Web server could not be read to make sure none uses it</source>
        <comment>349</comment>
        <translation>les pages de votre serveur Web n’ont pas pu être lues pour s’assurer qu’aucune ne l’utilise</translation>
    </message>
    <message>
        <source>the page %1 on your Web server could not be read to make sure it does not use it</source>
        <comment>350</comment>
        <translation>la page %1 de votre serveur Web n’a pas pu être lue pour s’assurer qu’elle ne l’utilise pas</translation>
    </message>
    <message>
        <source>the page %1 on your Web server uses it</source>
        <comment>351</comment>
        <translation>la page %1 de votre serveur Web l’utilise</translation>
    </message>
    <message>
        <source>Another upload to this server is running. Try again once it has ended.</source>
        <comment>352</comment>
        <translation>Un autre envoi vers ce serveur est en cours. Réessayez quand il sera terminé.</translation>
    </message>
    <message>
        <source>Waiting for another upload to this server to end...</source>
        <comment>353</comment>
        <translation>En attente de la fin d’un autre envoi vers ce serveur…</translation>
    </message>
    <message>
        <source>Send every file</source>
        <comment>292</comment>
        <translation>Envoyer tous les fichiers</translation>
    </message>
    <message>
        <source>New: not on your Web server yet.</source>
        <comment>293</comment>
        <translation>Nouveau&#xa0;: pas encore sur votre serveur Web.</translation>
    </message>
    <message>
        <source>Changed since it was last sent.</source>
        <comment>294</comment>
        <translation>Modifié depuis le dernier envoi.</translation>
    </message>
    <message>
        <source>Unchanged: already on your Web server, so it is not sent again.</source>
        <comment>295</comment>
        <translation>Inchangé&#xa0;: déjà sur votre serveur Web, il n’est donc pas renvoyé.</translation>
    </message>
    <message>
        <source>One file on your Web server is no longer used:</source>
        <comment>296</comment>
        <translation>Un fichier de votre serveur Web n’est plus utilisé&#xa0;:</translation>
    </message>
    <message>
        <source>%1 files on your Web server are no longer used:</source>
        <comment>297</comment>
        <translation>%1 fichiers de votre serveur Web ne sont plus utilisés&#xa0;:</translation>
    </message>
    <message>
        <source>choose which to delete</source>
        <comment>298</comment>
        <translation>choisir ceux à supprimer</translation>
    </message>
    <message>
        <source>Files No Longer Used</source>
        <comment>299</comment>
        <translation>Fichiers inutilisés</translation>
    </message>
    <message>
        <source>These files are on your Web server, but none of the pages you sent there uses them any more. Tick the ones you want to delete:</source>
        <comment>300</comment>
        <translation>Ces fichiers sont sur votre serveur Web, mais aucune des pages que vous y avez envoyées ne les utilise plus. Cochez ceux que vous voulez supprimer&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Delete Ticked Files</source>
        <comment>301</comment>
        <translation>&amp;Supprimer la sélection</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <comment>302</comment>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>The ticked files were deleted.</source>
        <comment>303</comment>
        <translation>Les fichiers cochés ont été supprimés.</translation>
    </message>
    <message>
        <source>These files could not be deleted:</source>
        <comment>304</comment>
        <translation>Ces fichiers n’ont pas pu être supprimés&#xa0;:</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>305</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Nothing is deleted until you click Delete Ticked Files.</source>
        <comment>306</comment>
        <translation>Rien n’est supprimé avant que vous cliquiez sur Supprimer la sélection.</translation>
    </message>
    <message>
        <source>Vornix Express Style Wizard</source>
        <comment>500</comment>
        <translation>Assistant de styles Vornix Express</translation>
    </message>
    <message>
        <source>This Wizard helps you to create your own Styles to use with your Vornix Express Web Pages</source>
        <comment>501</comment>
        <translation>Cet assistant vous aide à créer vos propres styles pour vos pages Web Vornix Express</translation>
    </message>
    <message>
        <source>To create a Vornix Express Style, you need to choose a combination of background image and text colours. Or you might just choose the colours to use without a background image.</source>
        <comment>502</comment>
        <translation>Pour créer un style Vornix Express, choisissez une combinaison d’image de fond et de couleurs de texte. Vous pouvez aussi choisir seulement les couleurs, sans image de fond.</translation>
    </message>
    <message>
        <source>To add a style to your list, click  NEXT.</source>
        <comment>503</comment>
        <translation>Pour ajouter un style à votre liste, cliquez sur SUIVANT.</translation>
    </message>
    <message>
        <source>You can press the HELP button at any time if you aren&apos;t sure of anything.</source>
        <comment>504</comment>
        <translation>Vous pouvez cliquer sur AIDE à tout moment en cas de doute.</translation>
    </message>
    <message>
        <source>Modify a Style.</source>
        <comment>505</comment>
        <translation>Modifier un style.</translation>
    </message>
    <message>
        <source>Add new Style to the Style list.</source>
        <comment>506</comment>
        <translation>Ajouter un nouveau style à la liste.</translation>
    </message>
    <message>
        <source>Delete a Style from the Style list.</source>
        <comment>507</comment>
        <translation>Supprimer un style de la liste.</translation>
    </message>
    <message>
        <source>Enter a description for your Style e.g. My Groovy Style</source>
        <comment>508</comment>
        <translation>Saisissez un nom pour votre style, p. ex. Mon style génial</translation>
    </message>
    <message>
        <source>Background Properties</source>
        <comment>509</comment>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Background Colour</source>
        <comment>510</comment>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>Choose a background image for your style.</source>
        <comment>511</comment>
        <translation>Choisissez une image de fond pour votre style.</translation>
    </message>
    <message>
        <source>Clear Image</source>
        <comment>512</comment>
        <translation>Sans image</translation>
    </message>
    <message>
        <source>Document Text</source>
        <comment>513</comment>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Active Link</source>
        <comment>514</comment>
        <translation>Lien actif</translation>
    </message>
    <message>
        <source>Visited Link</source>
        <comment>515</comment>
        <translation>Lien visité</translation>
    </message>
    <message>
        <source>Standard Link</source>
        <comment>516</comment>
        <translation>Lien normal</translation>
    </message>
    <message>
        <source>Click FINISH to return to Vornix Express.</source>
        <comment>517</comment>
        <translation>Cliquez sur TERMINER pour revenir à Vornix Express.</translation>
    </message>
    <message>
        <source>To modify the details of the Style, select a Style, and click NEXT</source>
        <comment>518</comment>
        <translation>Pour modifier un style, sélectionnez-le et cliquez sur SUIVANT</translation>
    </message>
    <message>
        <source>To delete or move a style in the list below, select the list and then click on the DELETE button, or one of the arrows. The order of the styles in the list below will be the same in the &apos;Styles&apos; Section of your Vornix Express preview page.</source>
        <comment>520</comment>
        <translation>Pour supprimer ou déplacer un style de la liste ci-dessous, sélectionnez-le puis cliquez sur SUPPRIMER ou sur l’une des flèches. L’ordre des styles de la liste sera le même dans la section «&#xa0;Styles&#xa0;» de votre page d’aperçu Vornix Express.</translation>
    </message>
    <message>
        <source>Please select a Style to edit before continuing.</source>
        <comment>521</comment>
        <translation>Veuillez d’abord sélectionner un style à modifier.</translation>
    </message>
    <message>
        <source>Sorry. You must give this Style a name before you can add it to your Style List.</source>
        <comment>522</comment>
        <translation>Désolé, vous devez donner un nom à ce style avant de pouvoir l’ajouter à votre liste.</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your Style List?</source>
        <comment>523</comment>
        <translation>Voulez-vous enregistrer les modifications de votre liste de styles&#xa0;?</translation>
    </message>
    <message>
        <source>Style List Changed</source>
        <comment>524</comment>
        <translation>Liste de styles modifiée</translation>
    </message>
    <message>
        <source>Text/Link Colours</source>
        <comment>525</comment>
        <translation>Couleurs du texte et des liens</translation>
    </message>
    <message>
        <source>Vornix Express could not save your Style List. Check that the disk is not full and that you may write to the program&apos;s folder, then try again.</source>
        <comment>526</comment>
        <translation>Vornix Express n’a pas pu enregistrer votre liste de styles. Vérifiez que le disque n’est pas plein et que vous pouvez écrire dans le dossier du programme, puis réessayez.</translation>
    </message>
    <message>
        <source>Choose a background image</source>
        <comment>527</comment>
        <translation>Choisir une image de fond</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.gif)|*.png;*.jpg;*.gif|PNG Files (*.png)|*.png|JPG Files (*.jpg)|*.jpg|GIF Files (*.gif)|*.gif</source>
        <comment>528</comment>
        <translation>Images (*.png *.jpg *.gif)|*.png;*.jpg;*.gif|Fichiers PNG (*.png)|*.png|Fichiers JPG (*.jpg)|*.jpg|Fichiers GIF (*.gif)|*.gif</translation>
    </message>
    <message>
        <source>This Wizard aids you in the construction of a server list. This list is used to allow you to easily transfer your files to the internet.</source>
        <comment>600</comment>
        <translation>Cet assistant vous aide à construire une liste de serveurs. Grâce à elle, vous transférez facilement vos fichiers sur Internet.</translation>
    </message>
    <message>
        <source>A Server is a computer that is connected to the internet. This is the computer that you &apos;Logon&apos; to when you are surfing. Apart from this, there is nothing all that special about a Server. </source>
        <comment>601</comment>
        <translation>Un serveur est un ordinateur relié à Internet. C’est l’ordinateur auquel vous vous connectez quand vous naviguez. À part cela, un serveur n’a rien de bien particulier. </translation>
    </message>
    <message>
        <source>If you don&apos;t know the address of your server, or are confused by all this terminology, then press the HELP button. </source>
        <comment>602</comment>
        <translation>Si vous ne connaissez pas l’adresse de votre serveur, ou si tout ce jargon vous embrouille, cliquez sur AIDE. </translation>
    </message>
    <message>
        <source>Add new server details to the server list.</source>
        <comment>603</comment>
        <translation>Ajouter un nouveau serveur à la liste.</translation>
    </message>
    <message>
        <source>Modify server settings.</source>
        <comment>604</comment>
        <translation>Modifier les réglages d’un serveur.</translation>
    </message>
    <message>
        <source>Delete a server from the server list.</source>
        <comment>605</comment>
        <translation>Supprimer un serveur de la liste.</translation>
    </message>
    <message>
        <source>Enter the address of your Server e.g. ftp.example.com</source>
        <comment>606</comment>
        <translation>Adresse de votre serveur, p. ex. ftp.example.com</translation>
    </message>
    <message>
        <source>Enter a description for your Server e.g. My Web Server</source>
        <comment>607</comment>
        <translation>Saisissez un nom pour votre serveur, p. ex. Mon serveur Web</translation>
    </message>
    <message>
        <source>Enter your password. (given to you by your ISP)</source>
        <comment>608</comment>
        <translation>Saisissez votre mot de passe (fourni par votre FAI).</translation>
    </message>
    <message>
        <source>Enter your &apos;Login&apos; name. This name is supplied to you by your Internet Service Provider. (ISP)</source>
        <comment>609</comment>
        <translation>Saisissez votre identifiant. Il vous est fourni par votre fournisseur d’accès à Internet (FAI).</translation>
    </message>
    <message>
        <source>Select Internet Service Provider</source>
        <comment>610</comment>
        <translation>Choisir le fournisseur d’accès</translation>
    </message>
    <message>
        <source>Advanced Server Details</source>
        <comment>611</comment>
        <translation>Réglages avancés du serveur</translation>
    </message>
    <message>
        <source>Enter the Directory that your server looks in for your HTML files. (Usually www or public_html)</source>
        <comment>612</comment>
        <translation>Saisissez le répertoire où votre serveur cherche vos fichiers HTML (souvent www ou public_html).</translation>
    </message>
    <message>
        <source>Full URL for your Web Site:</source>
        <comment>613</comment>
        <translation>URL complète de votre site Web&#xa0;:</translation>
    </message>
    <message>
        <source>To edit a server in the list below, select  the server and then click the Next button. The order of the servers in the list below, will be the same in as the Server List in &quot;Upload to Host&quot;</source>
        <comment>614</comment>
        <translation>Pour modifier un serveur de la liste ci-dessous, sélectionnez-le puis cliquez sur Suivant. L’ordre des serveurs de la liste sera le même que dans la liste des serveurs de l’envoi.</translation>
    </message>
    <message>
        <source>To delete a server in the list below, select  the server and then click on the DELETE button. The order of the servers in the list below, will be the same in as the Server List in &quot;Upload to Host&quot;</source>
        <comment>615</comment>
        <translation>Pour supprimer un serveur de la liste ci-dessous, sélectionnez-le puis cliquez sur SUPPRIMER. L’ordre des serveurs de la liste sera le même que dans la liste des serveurs de l’envoi.</translation>
    </message>
    <message>
        <source>Click FINISH to return to Vornix Express.</source>
        <comment>616</comment>
        <translation>Cliquez sur TERMINER pour revenir à Vornix Express.</translation>
    </message>
    <message>
        <source>To modify the address of the Server, select a server, and click NEXT</source>
        <comment>617</comment>
        <translation>Pour modifier l’adresse d’un serveur, sélectionnez-le et cliquez sur SUIVANT</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your WWW Server List?</source>
        <comment>618</comment>
        <translation>Voulez-vous enregistrer les modifications de votre liste des serveurs WWW&#xa0;?</translation>
    </message>
    <message>
        <source>WWW Server List Changed</source>
        <comment>619</comment>
        <translation>Liste des serveurs WWW modifiée</translation>
    </message>
    <message>
        <source>Please enter a valid description for your server.</source>
        <comment>620</comment>
        <translation>Veuillez saisir un nom valide pour votre serveur.</translation>
    </message>
    <message>
        <source>Please enter a valid address for your server.</source>
        <comment>621</comment>
        <translation>Veuillez saisir une adresse valide pour votre serveur.</translation>
    </message>
    <message>
        <source>Please enter a valid login name for your server.</source>
        <comment>622</comment>
        <translation>Veuillez saisir un identifiant valide pour votre serveur.</translation>
    </message>
    <message>
        <source>Please enter your GeoCities member name:</source>
        <comment>623</comment>
        <translation>Veuillez saisir votre nom de membre GeoCities&#xa0;:</translation>
    </message>
    <message>
        <source>Please enter your GeoCities password:</source>
        <comment>624</comment>
        <translation>Veuillez saisir votre mot de passe GeoCities&#xa0;:</translation>
    </message>
    <message>
        <source>&apos;Please enter the name of your GeoCities neighbourhood: (e.g. SoHo/Studios)</source>
        <comment>625</comment>
        <translation>Veuillez saisir le nom de votre quartier GeoCities (p. ex. SoHo/Studios)&#xa0;:</translation>
    </message>
    <message>
        <source>Please enter your GeoCities address: (e.g. 2564)</source>
        <comment>626</comment>
        <translation>Veuillez saisir votre adresse GeoCities (p. ex. 2564)&#xa0;:</translation>
    </message>
    <message>
        <source>Vornix Express comes preconfigured to work with a number of Internet Service Providers. By selecting your ISP from the list below, we can take care of most of those confusing upload details for you.</source>
        <comment>627</comment>
        <translation>Vornix Express est préconfiguré pour un certain nombre de fournisseurs d’accès. En choisissant le vôtre dans la liste ci-dessous, nous nous occupons de la plupart de ces réglages d’envoi déroutants.</translation>
    </message>
    <message>
        <source>If you can&apos;t see your  ISP in the list below, choose &apos;Common&apos; (the first item in the list).  Vornix Express will try to configure your details to work with most common ISP configurations.</source>
        <comment>628</comment>
        <translation>Si votre FAI ne figure pas dans la liste ci-dessous, choisissez «&#xa0;Général&#xa0;» (le premier élément de la liste). Vornix Express réglera vos informations pour qu’elles fonctionnent avec la plupart des FAI.</translation>
    </message>
    <message>
        <source>Common</source>
        <comment>629</comment>
        <translation>Général</translation>
    </message>
    <message>
        <source>Security of the connection:</source>
        <comment>640</comment>
        <translation>Sécurité de la connexion&#xa0;:</translation>
    </message>
    <message>
        <source>Use TLS if the server offers it</source>
        <comment>641</comment>
        <translation>Utiliser TLS si le serveur le propose</translation>
    </message>
    <message>
        <source>Require TLS</source>
        <comment>642</comment>
        <translation>Exiger TLS</translation>
    </message>
    <message>
        <source>Plain FTP only</source>
        <comment>643</comment>
        <translation>FTP simple uniquement</translation>
    </message>
    <message>
        <source>With TLS your password and your files travel encrypted. Once a server has been reached with TLS, Vornix Express requires it from then on, so that nobody on the way can turn it off unnoticed.</source>
        <comment>644</comment>
        <translation>Avec TLS, votre mot de passe et vos fichiers voyagent chiffrés. Une fois un serveur atteint avec TLS, Vornix Express l’exige par la suite, pour que personne en chemin ne puisse le désactiver à votre insu.</translation>
    </message>
    <message>
        <source>Send the files with:</source>
        <comment>645</comment>
        <translation>Envoyer les fichiers par&#xa0;:</translation>
    </message>
    <message>
        <source>FTP</source>
        <comment>646</comment>
        <translation>FTP</translation>
    </message>
    <message>
        <source>FTP over TLS (encrypted)</source>
        <comment>647</comment>
        <translation>FTP sur TLS (chiffré)</translation>
    </message>
    <message>
        <source>SFTP (file transfer over SSH, encrypted)</source>
        <comment>648</comment>
        <translation>SFTP (transfert de fichiers par SSH, chiffré)</translation>
    </message>
    <message>
        <source>Ask your provider which of these your account offers. With FTP over TLS or SFTP nobody on the way can read your password or your files. SFTP logs you in with your password, or with the SSH keys of your ~/.ssh folder or your ssh-agent.</source>
        <comment>649</comment>
        <translation>Demandez à votre fournisseur lesquels votre compte propose. Avec FTP sur TLS ou SFTP, personne en chemin ne peut lire votre mot de passe ni vos fichiers. SFTP vous connecte avec votre mot de passe, ou avec les clés SSH de votre dossier ~/.ssh ou de votre ssh-agent.</translation>
    </message>
    <message>
        <source>Port </source>
        <comment>650</comment>
        <translation>Port </translation>
    </message>
    <message>
        <source>The port your server takes these connections on: 21 for FTP and FTP over TLS (990 for servers that speak TLS from the first byte), 22 for SFTP. Change it only if your provider gives you another.</source>
        <comment>651</comment>
        <translation>Le port sur lequel votre serveur accepte ces connexions&#xa0;: 21 pour FTP et FTP sur TLS (990 pour les serveurs qui parlent TLS dès le premier octet), 22 pour SFTP. Ne le changez que si votre fournisseur vous en indique un autre.</translation>
    </message>
    <message>
        <source>Enter the address of your Server e.g. sftp.example.com</source>
        <comment>652</comment>
        <translation>Adresse de votre serveur, p. ex. sftp.example.com</translation>
    </message>
    <message>
        <source>The password may stay empty when your SSH keys let you in.</source>
        <comment>653</comment>
        <translation>Le mot de passe peut rester vide si vos clés SSH vous connectent.</translation>
    </message>
    <message>
        <source>Edit WWW Server List Wizard</source>
        <comment>699</comment>
        <translation>Assistant de la liste des serveurs WWW</translation>
    </message>
    <message>
        <source>File Save Information</source>
        <comment>700</comment>
        <translation>Informations sur l’enregistrement</translation>
    </message>
    <message>
        <source>If this is your first Web Page, and you want it to be the default page that people see when they visit your Web Site, you should save this this file under the name &apos;Index&apos;. This will create a file called &apos;Index.html&apos; on your Web Server.</source>
        <comment>701</comment>
        <translation>Si c’est votre première page Web et que vous voulez qu’elle soit la page d’accueil que voient les visiteurs de votre site, enregistrez ce fichier sous le nom «&#xa0;Index&#xa0;». Cela créera un fichier «&#xa0;Index.html&#xa0;» sur votre serveur Web.</translation>
    </message>
    <message>
        <source>Click here for a tutorial creating links.</source>
        <comment>702</comment>
        <translation>Cliquez ici pour un tutoriel sur la création de liens.</translation>
    </message>
    <message>
        <source>Upload Successful</source>
        <comment>1000</comment>
        <translation>Envoi réussi</translation>
    </message>
    <message>
        <source>Congratulations, your page has been successfully uploaded to the Internet.</source>
        <comment>1001</comment>
        <translation>Félicitations, votre page a bien été envoyée sur Internet.</translation>
    </message>
    <message>
        <source>If you click on your page under the magnifying glass you can view your page using your favorite Web Browser. And after that why not rotate the web and check out the Web Pages of the people who helped you get on the Internet.</source>
        <comment>1002</comment>
        <translation>En cliquant sur votre page sous la loupe, vous pouvez la voir dans votre navigateur Web préféré. Et ensuite, pourquoi ne pas faire tourner le Web et découvrir les pages Web des personnes qui vous ont aidé à arriver sur Internet&#xa0;?</translation>
    </message>
    <message>
        <source>If for some reason you can&apos;t click on your page to go and see your page on the Web, your ISP may have a non-standard upload procedure or you don&apos;t have a Web Browser on your system.</source>
        <comment>1003</comment>
        <translation>Si vous ne pouvez pas cliquer sur votre page pour la voir sur le Web, votre FAI a peut-être une procédure d’envoi particulière, ou vous n’avez pas de navigateur Web.</translation>
    </message>
    <message>
        <source>In both cases you need to contact your ISP for help to see your page on the Web.</source>
        <comment>1004</comment>
        <translation>Dans les deux cas, contactez votre FAI pour qu’il vous aide à voir votre page sur le Web.</translation>
    </message>
    <message>
        <source>HTML Change Alert</source>
        <comment>1100</comment>
        <translation>Alerte de modification du HTML</translation>
    </message>
    <message>
        <source>If you make changes to your HTML directly, they will appear in your Web Page. However, if you move back to &apos;Build Your Page&apos;, these changes will be lost.</source>
        <comment>1101</comment>
        <translation>Si vous modifiez directement votre HTML, les modifications apparaîtront dans votre page Web. Mais si vous revenez à «&#xa0;construire la page&#xa0;», elles seront perdues.</translation>
    </message>
    <message>
        <source>Any changes you make here will not appear next time you load your Vornix Express file. Do you still want to make changes to your HTML?</source>
        <comment>1102</comment>
        <translation>Ces modifications n’apparaîtront plus à la prochaine ouverture de votre fichier Vornix Express. Modifier quand même votre HTML&#xa0;?</translation>
    </message>
    <message>
        <source>Don&apos;t show this screen again.</source>
        <comment>1103</comment>
        <translation>Ne plus afficher cet écran.</translation>
    </message>
    <message>
        <source>Vornix Express</source>
        <comment>1200</comment>
        <translation>Vornix Express</translation>
    </message>
    <message>
        <source>© 2026 Vantrel. All rights reserved.</source>
        <comment>1201</comment>
        <translation>© 2026 Vantrel. Tous droits réservés.</translation>
    </message>
    <message>
        <source>Vornix Express</source>
        <comment>5000</comment>
        <translation>Vornix Express</translation>
    </message>
    <message>
        <source>Edit WWW Server List</source>
        <comment>5001</comment>
        <translation>Modifier les serveurs</translation>
    </message>
    <message>
        <source> WWW Server to Upload to:</source>
        <comment>5002</comment>
        <translation> Serveur WWW de destination&#xa0;:</translation>
    </message>
    <message>
        <source>Rotate Web</source>
        <comment>5003</comment>
        <translation>Tourner le Web</translation>
    </message>
    <message>
        <source>Now that you have completed your Web Page, you can upload it to your Web Server.  Once you have chosen your WWW server to upload to, simply click on the flashing Web Page and your page will be transferred to the internet.</source>
        <comment>5004</comment>
        <translation>Votre page Web est terminée, vous pouvez maintenant l’envoyer sur votre serveur Web. Une fois le serveur WWW choisi, cliquez simplement sur la page Web qui clignote et votre page sera transférée sur Internet.</translation>
    </message>
    <message>
        <source>Files to upload to the server:</source>
        <comment>5005</comment>
        <translation>Fichiers à envoyer sur le serveur&#xa0;:</translation>
    </message>
    <message>
        <source>Insert Vornix Express Logo</source>
        <comment>5006</comment>
        <translation>Insérer le logo Vornix Express</translation>
    </message>
    <message>
        <source>Welcome to Vornix Express, the easy way to the Web!</source>
        <comment>5007</comment>
        <translation>Bienvenue dans Vornix Express, le chemin facile vers le Web&#xa0;!</translation>
    </message>
    <message>
        <source>You can choose a pre-designed page template below, or skip straight to &apos;build your page&apos; and design your page from scratch.  (You can change any page, any time, by moving WebBlocks.)</source>
        <comment>5008</comment>
        <translation>Vous pouvez choisir ci-dessous un modèle de page tout prêt, ou passer directement à «&#xa0;construire la page&#xa0;» et concevoir votre page de zéro. (Vous pouvez modifier n’importe quelle page, à tout moment, en déplaçant les blocs Web.)</translation>
    </message>
    <message>
        <source> Web Pages:</source>
        <comment>5009</comment>
        <translation> Pages Web&#xa0;:</translation>
    </message>
    <message>
        <source>Preview:</source>
        <comment>5010</comment>
        <translation>Aperçu&#xa0;:</translation>
    </message>
    <message>
        <source>Select your file to open.</source>
        <comment>5011</comment>
        <translation>Choisissez le fichier à ouvrir.</translation>
    </message>
    <message>
        <source>Fill in the appropriate details to complete your Web Block.</source>
        <comment>5012</comment>
        <translation>Remplissez les informations de votre bloc Web.</translation>
    </message>
    <message>
        <source>Drag Web Blocks over, then up/down to create your page layout.</source>
        <comment>5013</comment>
        <translation>Glissez des blocs Web, puis ordonnez-les de haut en bas.</translation>
    </message>
    <message>
        <source>Create a horizontal line for design effect.</source>
        <comment>5014</comment>
        <translation>Créez une ligne horizontale pour la mise en forme.</translation>
    </message>
    <message>
        <source>If you leave the boxes blank, the line will appear all the way (100%) across the page.  Lines are a good way to separate your page contents, for example, separating a picture from some text.</source>
        <comment>5015</comment>
        <translation>Si vous laissez les champs vides, la ligne traversera toute la page (100 %). Les lignes séparent bien les contenus de la page, par exemple une image et un texte.</translation>
    </message>
    <message>
        <source>How wide is this line (as a percentage of the page)</source>
        <comment>5016</comment>
        <translation>Largeur de cette ligne (en pourcentage de la page)</translation>
    </message>
    <message>
        <source>Thickness</source>
        <comment>5017</comment>
        <translation>Épaisseur</translation>
    </message>
    <message>
        <source>Type your paragraph text here:</source>
        <comment>5018</comment>
        <translation>Saisissez ici le texte de votre paragraphe&#xa0;:</translation>
    </message>
    <message>
        <source>You can align this block of text to the left, center or right of the page. Just enter your paragraph text in the field below. </source>
        <comment>5019</comment>
        <translation>Vous pouvez aligner ce bloc de texte à gauche, au centre ou à droite de la page. Saisissez simplement votre texte dans le champ ci-dessous. </translation>
    </message>
    <message>
        <source>Align Left</source>
        <comment>5020</comment>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Center</source>
        <comment>5021</comment>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <comment>5022</comment>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <comment>5023</comment>
        <translation>Nouvelle ligne pour le bloc suivant</translation>
    </message>
    <message>
        <source>A paragraph will appear as a block of plain text.</source>
        <comment>5024</comment>
        <translation>Un paragraphe apparaît comme un bloc de texte simple.</translation>
    </message>
    <message>
        <source>Any text to display before the link?</source>
        <comment>5025</comment>
        <translation>Du texte avant le lien&#xa0;?</translation>
    </message>
    <message>
        <source> What is the text to click on?</source>
        <comment>5026</comment>
        <translation> Quel est le texte sur lequel cliquer&#xa0;?</translation>
    </message>
    <message>
        <source>Any other text to follow this link?</source>
        <comment>5027</comment>
        <translation>Du texte après le lien&#xa0;?</translation>
    </message>
    <message>
        <source>When readers of your page click on this link, it takes them to any web site whose URL you enter.</source>
        <comment>5028</comment>
        <translation>Quand les lecteurs de votre page cliquent sur ce lien, ils arrivent sur le site dont vous saisissez l’URL.</translation>
    </message>
    <message>
        <source> What is the URL of the page you wish to link to?</source>
        <comment>5029</comment>
        <translation> Vers quelle URL le lien mène-t-il&#xa0;?</translation>
    </message>
    <message>
        <source>e.g. Text before link</source>
        <comment>5030</comment>
        <translation>ex.&#xa0;: texte avant</translation>
    </message>
    <message>
        <source>example.com</source>
        <comment>5031</comment>
        <translation>example.com</translation>
    </message>
    <message>
        <source>text after link.</source>
        <comment>5032</comment>
        <translation>texte après.</translation>
    </message>
    <message>
        <source>Enter the location of your image file :</source>
        <comment>5033</comment>
        <translation>Saisissez l’emplacement de votre image&#xa0;:</translation>
    </message>
    <message>
        <source>Height :</source>
        <comment>5034</comment>
        <translation>Hauteur&#xa0;:</translation>
    </message>
    <message>
        <source> Width :</source>
        <comment>5035</comment>
        <translation> Largeur&#xa0;:</translation>
    </message>
    <message>
        <source>Text description of the image :</source>
        <comment>5036</comment>
        <translation>Description textuelle de l’image&#xa0;:</translation>
    </message>
    <message>
        <source> What is the URL of the page you wish to link to?</source>
        <comment>5037</comment>
        <translation> Vers quelle URL le lien mène-t-il&#xa0;?</translation>
    </message>
    <message>
        <source>You can make this image a link to another Web Page. Just type in the URL below.</source>
        <comment>5038</comment>
        <translation>Cette image peut servir de lien vers une autre page Web&#xa0;: saisissez l’URL ci-dessous.</translation>
    </message>
    <message>
        <source>Add an image to your page.  Images help to liven up a Web Page.</source>
        <comment>5039</comment>
        <translation>Ajoutez une image à votre page. Les images animent une page Web.</translation>
    </message>
    <message>
        <source>The heading is the title for your page or a section of the page.</source>
        <comment>5040</comment>
        <translation>Le titre est l’intitulé de votre page ou d’une section de la page.</translation>
    </message>
    <message>
        <source>Heading text:</source>
        <comment>5041</comment>
        <translation>Texte du titre&#xa0;:</translation>
    </message>
    <message>
        <source> What is the size of the heading?</source>
        <comment>5042</comment>
        <translation> Quelle est la taille du titre&#xa0;?</translation>
    </message>
    <message>
        <source>People often use H1 (the biggest size) headings at the start, then smaller ones for the rest.  But you can use different sizes for any effects you want, anywhere you want.</source>
        <comment>5043</comment>
        <translation>On utilise souvent un titre H1 (le plus grand) au début, puis des plus petits pour la suite. Mais vous pouvez utiliser les tailles pour tous les effets voulus, où vous voulez.</translation>
    </message>
    <message>
        <source> What is the e-mail address?</source>
        <comment>5044</comment>
        <translation> Quelle est l’adresse e-mail&#xa0;?</translation>
    </message>
    <message>
        <source> What is the text to click on for the e-mail link?</source>
        <comment>5045</comment>
        <translation> Texte à cliquer pour le lien e-mail&#xa0;?</translation>
    </message>
    <message>
        <source>Any other text to follow this e-mail link?</source>
        <comment>5046</comment>
        <translation>Du texte après le lien e-mail&#xa0;?</translation>
    </message>
    <message>
        <source>Any text to appear before the e-mail link?</source>
        <comment>5047</comment>
        <translation>Du texte avant le lien e-mail&#xa0;?</translation>
    </message>
    <message>
        <source>e.g. Text before</source>
        <comment>5048</comment>
        <translation>ex.&#xa0;: texte avant</translation>
    </message>
    <message>
        <source>text to click on</source>
        <comment>5049</comment>
        <translation>texte à cliquer</translation>
    </message>
    <message>
        <source>text after.</source>
        <comment>5050</comment>
        <translation>après.</translation>
    </message>
    <message>
        <source> When readers of your page click on this link, it pops up an e-mail screen pre-addressed to you or anyone you choose.</source>
        <comment>5051</comment>
        <translation> Quand les lecteurs de votre page cliquent sur ce lien, une fenêtre de courrier s’ouvre, adressée à vous ou à la personne de votre choix.</translation>
    </message>
    <message>
        <source> Web Blocks</source>
        <comment>5052</comment>
        <translation> Blocs Web</translation>
    </message>
    <message>
        <source>Delete Web Block</source>
        <comment>5053</comment>
        <translation>Supprimer le bloc</translation>
    </message>
    <message>
        <source>Click the Web tab to preview your page.  You can change the look by returning to &apos;Build Your Page&apos;, or click on HTML to see the code Vornix Express has created.  If you know HTML, you can change the code to change your page.  If not - learn it right here!</source>
        <comment>5054</comment>
        <translation>L’onglet Web montre l’aperçu de votre page&#xa0;; pour changer son aspect, revenez à «&#xa0;construire la page&#xa0;». L’onglet HTML montre le code créé par Vornix Express&#xa0;: si vous connaissez le HTML, modifiez-le&#xa0;; sinon, apprenez-le ici&#xa0;!</translation>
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
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Page Title:</source>
        <comment>5058</comment>
        <translation>Titre de la page&#xa0;:</translation>
    </message>
    <message>
        <source>Click here to toggle your preview size from normal to full screen.</source>
        <comment>5059</comment>
        <translation>Cliquez ici pour passer l’aperçu de la taille normale au plein écran.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <comment>5061</comment>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <comment>5062</comment>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <comment>5063</comment>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <comment>5064</comment>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <comment>5065</comment>
        <translation>Enregistrer &amp;sous</translation>
    </message>
    <message>
        <source>&amp;Make Template</source>
        <comment>5066</comment>
        <translation>Créer un &amp;modèle</translation>
    </message>
    <message>
        <source>External Preview</source>
        <comment>5067</comment>
        <translation>Aperçu externe</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <comment>5068</comment>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>5069</comment>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <comment>5070</comment>
        <translation>&amp;Rubriques d’aide</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <comment>5072</comment>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>What&apos;s This?</source>
        <comment>5073</comment>
        <translation>Qu’est-ce que c’est&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <comment>5074</comment>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Re&amp;name</source>
        <comment>5076</comment>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>Click the logo to visit </source>
        <comment>5077</comment>
        <translation>Cliquez sur le logo pour visiter </translation>
    </message>
    <message>
        <source>Click the logo to view your Web Page</source>
        <comment>5078</comment>
        <translation>Cliquez sur le logo pour voir votre page</translation>
    </message>
    <message>
        <source>There has been an error previewing this site with your Web Browser.</source>
        <comment>5079</comment>
        <translation>Une erreur s’est produite lors de l’aperçu de ce site dans votre navigateur Web.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the Vornix Express file</source>
        <comment>5080</comment>
        <translation>Voulez-vous vraiment supprimer le fichier Vornix Express</translation>
    </message>
    <message>
        <source>Styles</source>
        <comment>5081</comment>
        <translation>Styles</translation>
    </message>
    <message>
        <source>A Web Page name cannot contain any of the following characters : \/:*?&quot;&lt;&gt;|</source>
        <comment>5082</comment>
        <translation>Un nom de page Web ne peut contenir aucun des caractères suivants&#xa0;: \/:*?&quot;&lt;&gt;|</translation>
    </message>
    <message>
        <source>Vornix Express was unable to communicate with Vornix Professional 4. Please re-start both programs.</source>
        <comment>5084</comment>
        <translation>Vornix Express n’a pas pu communiquer avec Vornix Professional 4. Veuillez redémarrer les deux programmes.</translation>
    </message>
    <message>
        <source>This picture has no description. People who cannot see pictures hear the description instead: type a few words that say what it shows in &quot;Text description of the image&quot;.</source>
        <comment>7000</comment>
        <translation>Cette image n’a pas de description. Les personnes qui ne voient pas les images entendent la description à la place&#xa0;: saisissez dans «&#xa0;Description textuelle de l’image&#xa0;» quelques mots qui disent ce qu’elle montre.</translation>
    </message>
    <message>
        <source>The page&apos;s first heading is size &quot;%1&quot;. Start with size &quot;%2&quot; and go down one size at a time, so that people who listen to the page can follow its outline.</source>
        <comment>7001</comment>
        <translation>Le premier titre de la page est de taille «&#xa0;%1&#xa0;». Commencez par la taille «&#xa0;%2&#xa0;» et descendez d’une taille à la fois, pour que les personnes qui écoutent la page puissent suivre son plan.</translation>
    </message>
    <message>
        <source>This heading is size &quot;%1&quot;, but the heading above it is size &quot;%2&quot;. Go down one size at a time (use &quot;%3&quot; here), so that people who listen to the page can follow its outline.</source>
        <comment>7002</comment>
        <translation>Ce titre est de taille «&#xa0;%1&#xa0;», mais le titre au-dessus est de taille «&#xa0;%2&#xa0;». Descendez d’une taille à la fois (ici «&#xa0;%3&#xa0;»), pour que les personnes qui écoutent la page puissent suivre son plan.</translation>
    </message>
    <message>
        <source>The text to click on, &quot;%1&quot;, says nothing by itself. Many people jump from link to link and hear only that text: say what the link leads to, such as &quot;our opening hours&quot; or &quot;write to us&quot;.</source>
        <comment>7003</comment>
        <translation>Le texte à cliquer, «&#xa0;%1&#xa0;», ne dit rien à lui seul. Beaucoup de gens sautent de lien en lien et n’entendent que ce texte&#xa0;: dites où mène le lien, par exemple «&#xa0;nos horaires&#xa0;» ou «&#xa0;écrivez-nous&#xa0;».</translation>
    </message>
    <message>
        <source>This link has no text to click on, so nobody can see or use it: type the text to click on.</source>
        <comment>7004</comment>
        <translation>Ce lien n’a pas de texte à cliquer, personne ne peut donc le voir ni l’utiliser&#xa0;: saisissez le texte à cliquer.</translation>
    </message>
    <message>
        <source>The text to click on is a bare address, &quot;%1&quot;, which means little when read aloud: say in words what people will find there.</source>
        <comment>7005</comment>
        <translation>Le texte à cliquer est une simple adresse, «&#xa0;%1&#xa0;», qui ne veut pas dire grand-chose lue à voix haute&#xa0;: dites avec des mots ce qu’on y trouvera.</translation>
    </message>
    <message>
        <source>This %1 block has no text: type some, or shred the block if you do not need it.</source>
        <comment>7006</comment>
        <translation>Ce bloc %1 n’a pas de texte&#xa0;: saisissez-en, ou déchiquetez le bloc si vous n’en avez pas besoin.</translation>
    </message>
    <message>
        <source>This image block has no picture: choose one, or shred the block if you do not need it.</source>
        <comment>7007</comment>
        <translation>Ce bloc image n’a pas d’image&#xa0;: choisissez-en une, ou déchiquetez le bloc si vous n’en avez pas besoin.</translation>
    </message>
    <message>
        <source>This sound block has no sound: choose one, or shred the block if you do not need it.</source>
        <comment>7008</comment>
        <translation>Ce bloc son n’a pas de son&#xa0;: choisissez-en un, ou déchiquetez le bloc si vous n’en avez pas besoin.</translation>
    </message>
    <message>
        <source>The %1 colour of the style &quot;%2&quot; is hard to read on its background colour: their contrast is %3 to 1, and text needs at least %4 to 1. Choose another style, or change its colours with Edit Styles.</source>
        <comment>7009</comment>
        <translation>La couleur «&#xa0;%1&#xa0;» du style «&#xa0;%2&#xa0;» est difficile à lire sur sa couleur de fond&#xa0;: leur contraste est de %3 pour 1, et le texte a besoin d’au moins %4 pour 1. Choisissez un autre style, ou changez ses couleurs avec le bouton Modifier… des styles.</translation>
    </message>
    <message>
        <source>paragraph</source>
        <comment>7010</comment>
        <translation>paragraphe</translation>
    </message>
    <message>
        <source>link</source>
        <comment>7011</comment>
        <translation>lien</translation>
    </message>
    <message>
        <source>heading</source>
        <comment>7012</comment>
        <translation>titre</translation>
    </message>
    <message>
        <source>e-mail link</source>
        <comment>7013</comment>
        <translation>lien e-mail</translation>
    </message>
    <message>
        <source>text</source>
        <comment>7014</comment>
        <translation>texte</translation>
    </message>
    <message>
        <source>link</source>
        <comment>7015</comment>
        <translation>lien</translation>
    </message>
    <message>
        <source>visited link</source>
        <comment>7016</comment>
        <translation>lien visité</translation>
    </message>
    <message>
        <source>active link</source>
        <comment>7017</comment>
        <translation>lien actif</translation>
    </message>
    <message>
        <source>The page holds a script: a program that runs in the browser of everyone who visits it. If you did not put it there yourself, remove it before the page goes on your site.</source>
        <comment>7020</comment>
        <translation>La page contient un script&#xa0;: un programme qui s’exécute dans le navigateur de chaque visiteur. Si vous ne l’y avez pas mis vous-même, retirez-le avant que la page aille sur votre site.</translation>
    </message>
    <message>
        <source>%1 carries hidden program code (&quot;%2&quot;) that runs in the browser of everyone who visits the page. If you did not put it there yourself, remove it before the page goes on your site.</source>
        <comment>7021</comment>
        <translation>%1 porte du code caché («&#xa0;%2&#xa0;») qui s’exécute dans le navigateur de chaque visiteur de la page. Si vous ne l’y avez pas mis vous-même, retirez-le avant que la page aille sur votre site.</translation>
    </message>
    <message>
        <source>%1 has an address that starts with &quot;%2&quot;: instead of opening a page, it runs a program in the browser of everyone who uses it. If you did not put it there yourself, remove it before the page goes on your site.</source>
        <comment>7022</comment>
        <translation>%1 a une adresse qui commence par «&#xa0;%2&#xa0;»&#xa0;: au lieu d’ouvrir une page, elle exécute un programme dans le navigateur de quiconque l’utilise. Si vous ne l’y avez pas mise vous-même, retirez-la avant que la page aille sur votre site.</translation>
    </message>
    <message>
        <source>A link</source>
        <comment>7023</comment>
        <translation>Un lien</translation>
    </message>
    <message>
        <source>A picture</source>
        <comment>7024</comment>
        <translation>Une image</translation>
    </message>
    <message>
        <source>The page</source>
        <comment>7025</comment>
        <translation>La page</translation>
    </message>
    <message>
        <source>A part of the page</source>
        <comment>7026</comment>
        <translation>Une partie de la page</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; of this block will not go to your Web server with the page: %2. Visitors would see the page without it: choose the file with the folder button next to its box, so that it is copied into the folder of your Web pages.</source>
        <comment>7027</comment>
        <translation>Le fichier «&#xa0;%1&#xa0;» de ce bloc n’ira pas sur votre serveur Web avec la page&#xa0;: %2. Les visiteurs verraient la page sans lui&#xa0;: choisissez le fichier avec le bouton dossier à côté de son champ, pour qu’il soit copié dans le dossier de vos pages Web.</translation>
    </message>
    <message>
        <source>The background picture &quot;%1&quot; of the page&apos;s style will not go to your Web server with the page: %2. Visitors would see the page without it: choose another style, or give this one its picture again in Edit Styles.</source>
        <comment>7028</comment>
        <translation>L’image de fond «&#xa0;%1&#xa0;» du style de la page n’ira pas sur votre serveur Web avec la page&#xa0;: %2. Les visiteurs verraient la page sans elle&#xa0;: choisissez un autre style, ou redonnez-lui son image avec le bouton Modifier… des styles.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot;, which the page&apos;s HTML names, will not go to your Web server with the page: %2. Visitors would see the page without it.</source>
        <comment>7029</comment>
        <translation>Le fichier «&#xa0;%1&#xa0;», que nomme le HTML de la page, n’ira pas sur votre serveur Web avec la page&#xa0;: %2. Les visiteurs verraient la page sans lui.</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <comment>7030</comment>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <comment>7031</comment>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <comment>7032</comment>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <comment>7033</comment>
        <translation>&amp;Annuler&#xa0;: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <comment>7034</comment>
        <translation>&amp;Rétablir&#xa0;: %1</translation>
    </message>
    <message>
        <source>&amp;Duplicate Block</source>
        <comment>7035</comment>
        <translation>&amp;Dupliquer le bloc</translation>
    </message>
    <message>
        <source>Add %1</source>
        <comment>7040</comment>
        <translation>Ajout (%1)</translation>
    </message>
    <message>
        <source>Move %1</source>
        <comment>7041</comment>
        <translation>Déplacement (%1)</translation>
    </message>
    <message>
        <source>Shred %1</source>
        <comment>7042</comment>
        <translation>Déchiquetage (%1)</translation>
    </message>
    <message>
        <source>Duplicate %1</source>
        <comment>7043</comment>
        <translation>Duplication (%1)</translation>
    </message>
    <message>
        <source>Paragraph</source>
        <comment>7050</comment>
        <translation>Paragraphe</translation>
    </message>
    <message>
        <source>Link</source>
        <comment>7051</comment>
        <translation>Lien</translation>
    </message>
    <message>
        <source>Image</source>
        <comment>7052</comment>
        <translation>Image</translation>
    </message>
    <message>
        <source>Heading</source>
        <comment>7053</comment>
        <translation>Titre</translation>
    </message>
    <message>
        <source>E-mail Link</source>
        <comment>7054</comment>
        <translation>Lien e-mail</translation>
    </message>
    <message>
        <source>Line</source>
        <comment>7055</comment>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>7056</comment>
        <translation>Son</translation>
    </message>
    <message>
        <source>Paragraph Text</source>
        <comment>7060</comment>
        <translation>Texte du paragraphe</translation>
    </message>
    <message>
        <source>Text Before the Link</source>
        <comment>7061</comment>
        <translation>Texte avant le lien</translation>
    </message>
    <message>
        <source>Link Address</source>
        <comment>7062</comment>
        <translation>Adresse du lien</translation>
    </message>
    <message>
        <source>Link Text</source>
        <comment>7063</comment>
        <translation>Texte du lien</translation>
    </message>
    <message>
        <source>Text After the Link</source>
        <comment>7064</comment>
        <translation>Texte après le lien</translation>
    </message>
    <message>
        <source>Picture File</source>
        <comment>7065</comment>
        <translation>Fichier image</translation>
    </message>
    <message>
        <source>Picture Height</source>
        <comment>7066</comment>
        <translation>Hauteur de l’image</translation>
    </message>
    <message>
        <source>Picture Width</source>
        <comment>7067</comment>
        <translation>Largeur de l’image</translation>
    </message>
    <message>
        <source>Picture Description</source>
        <comment>7068</comment>
        <translation>Description de l’image</translation>
    </message>
    <message>
        <source>Picture Link</source>
        <comment>7069</comment>
        <translation>Lien de l’image</translation>
    </message>
    <message>
        <source>Heading Text</source>
        <comment>7070</comment>
        <translation>Texte du titre</translation>
    </message>
    <message>
        <source>Heading Size</source>
        <comment>7071</comment>
        <translation>Taille du titre</translation>
    </message>
    <message>
        <source>E-mail Address</source>
        <comment>7072</comment>
        <translation>Adresse e-mail</translation>
    </message>
    <message>
        <source>Text Before the E-mail Link</source>
        <comment>7073</comment>
        <translation>Texte avant le lien e-mail</translation>
    </message>
    <message>
        <source>E-mail Link Text</source>
        <comment>7074</comment>
        <translation>Texte du lien e-mail</translation>
    </message>
    <message>
        <source>Text After the E-mail Link</source>
        <comment>7075</comment>
        <translation>Texte après le lien e-mail</translation>
    </message>
    <message>
        <source>Line Width</source>
        <comment>7076</comment>
        <translation>Largeur de la ligne</translation>
    </message>
    <message>
        <source>Line Thickness</source>
        <comment>7077</comment>
        <translation>Épaisseur de la ligne</translation>
    </message>
    <message>
        <source>Sound File</source>
        <comment>7078</comment>
        <translation>Fichier son</translation>
    </message>
    <message>
        <source>Align Left</source>
        <comment>7080</comment>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Center</source>
        <comment>7081</comment>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <comment>7082</comment>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>No Alignment</source>
        <comment>7083</comment>
        <translation>Sans alignement</translation>
    </message>
    <message>
        <source>New Line</source>
        <comment>7084</comment>
        <translation>Nouvelle ligne</translation>
    </message>
    <message>
        <source>Choose Picture</source>
        <comment>7085</comment>
        <translation>Choisir une image</translation>
    </message>
    <message>
        <source>Choose Sound</source>
        <comment>7086</comment>
        <translation>Choisir un son</translation>
    </message>
    <message>
        <source>Page Title</source>
        <comment>7087</comment>
        <translation>Titre de la page</translation>
    </message>
    <message>
        <source>Choose Style</source>
        <comment>7088</comment>
        <translation>Choisir un style</translation>
    </message>
    <message>
        <source>Insert Logo</source>
        <comment>7089</comment>
        <translation>Insérer le logo</translation>
    </message>
    <message>
        <source>Remove Logo</source>
        <comment>7090</comment>
        <translation>Retirer le logo</translation>
    </message>
    <message>
        <source>The %1 colour of the style &quot;%2&quot; is hard to read on %3: their contrast is %4 to 1, and text needs at least %5 to 1. Choose another style, or change its colours with Edit Styles.</source>
        <comment>7091</comment>
        <translation>La couleur «&#xa0;%1&#xa0;» du style «&#xa0;%2&#xa0;» est difficile à lire sur %3&#xa0;: leur contraste est de %4 pour 1, et le texte a besoin d’au moins %5 pour 1. Choisissez un autre style, ou changez ses couleurs avec le bouton Modifier… des styles.</translation>
    </message>
    <message>
        <source>the darkest part of its background picture</source>
        <comment>7092</comment>
        <translation>la partie la plus sombre de son image de fond</translation>
    </message>
    <message>
        <source>the lightest part of its background picture</source>
        <comment>7093</comment>
        <translation>la partie la plus claire de son image de fond</translation>
    </message>
    <message>
        <source>its background picture</source>
        <comment>7094</comment>
        <translation>son image de fond</translation>
    </message>
    <message>
        <source>its background colour</source>
        <comment>7095</comment>
        <translation>sa couleur de fond</translation>
    </message>
    <message>
        <source>The colour %1 typed into %2 is hard to read on the page: on %3 their contrast is %4 to 1, and text of this size needs at least %5 to 1. Choose a colour that stands out more, or take it out so that the style&apos;s own colour shows.</source>
        <comment>7096</comment>
        <translation>La couleur %1 saisie dans %2 est difficile à lire sur la page&#xa0;: sur %3, leur contraste est de %4 pour 1, et un texte de cette taille a besoin d’au moins %5 pour 1. Choisissez une couleur qui ressort davantage, ou retirez-la pour que la couleur du style apparaisse.</translation>
    </message>
    <message>
        <source>this block</source>
        <comment>7097</comment>
        <translation>ce bloc</translation>
    </message>
    <message>
        <source>the page&apos;s HTML</source>
        <comment>7098</comment>
        <translation>le HTML de la page</translation>
    </message>
    <message>
        <source>A picture typed into %1 has no description, so people who cannot see it hear nothing in its place: add a few words that say what it shows to its IMG tag, as ALT=&quot;...&quot;.</source>
        <comment>7099</comment>
        <translation>Une image saisie dans %1 n’a pas de description, et les personnes qui ne peuvent pas la voir n’entendent rien à sa place&#xa0;: ajoutez à sa balise IMG quelques mots qui disent ce qu’elle montre, sous la forme ALT=&quot;...&quot;.</translation>
    </message>
    <message>
        <source>%1: %2, block %3 of %4</source>
        <comment>7100</comment>
        <translation>%1&#xa0;: %2, bloc %3 sur %4</translation>
    </message>
    <message>
        <source>%1, block %2 of %3</source>
        <comment>7101</comment>
        <translation>%1, bloc %2 sur %3</translation>
    </message>
    <message>
        <source>Added %1, block %2 of %3</source>
        <comment>7102</comment>
        <translation>Ajouté&#xa0;: %1, bloc %2 sur %3</translation>
    </message>
    <message>
        <source>Moved %1 to block %2 of %3</source>
        <comment>7103</comment>
        <translation>Déplacé&#xa0;: %1 au bloc %2 sur %3</translation>
    </message>
    <message>
        <source>Shredded %1. %2</source>
        <comment>7104</comment>
        <translation>Déchiqueté&#xa0;: %1. %2</translation>
    </message>
    <message>
        <source>The page is empty.</source>
        <comment>7105</comment>
        <translation>La page est vide.</translation>
    </message>
    <message>
        <source>The page has one block.</source>
        <comment>7106</comment>
        <translation>La page a un bloc.</translation>
    </message>
    <message>
        <source>The page has %1 blocks.</source>
        <comment>7107</comment>
        <translation>La page a %1 blocs.</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <comment>7108</comment>
        <translation>Annulé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <comment>7109</comment>
        <translation>Rétabli&#xa0;: %1</translation>
    </message>
    <message>
        <source>Duplicated %1, block %2 of %3</source>
        <comment>7110</comment>
        <translation>Dupliqué&#xa0;: %1, bloc %2 sur %3</translation>
    </message>
    <message>
        <source>A Web Block: press Enter to add it after the current block, or drag it into the page column. Up and Down go to the other Web Blocks.</source>
        <comment>7111</comment>
        <translation>Un bloc Web&#xa0;: appuyez sur Entrée pour l’ajouter après le bloc courant, ou faites-le glisser dans la colonne de la page. Haut et Bas mènent aux autres blocs Web.</translation>
    </message>
    <message>
        <source>The page, one block after another: Up and Down choose a block, Alt+Up and Alt+Down move it, Home and End go to the first and the last, Delete shreds it, and Enter goes to its details.</source>
        <comment>7112</comment>
        <translation>La page, un bloc après l’autre&#xa0;: Haut et Bas choisissent un bloc, Alt+Haut et Alt+Bas le déplacent, Début et Fin vont au premier et au dernier, Suppr le déchiquette et Entrée mène à ses informations.</translation>
    </message>
    <message>
        <source>Shredder</source>
        <comment>7113</comment>
        <translation>Déchiqueteuse</translation>
    </message>
    <message>
        <source>Drop a block of the page here to delete it, or press Delete on the block.</source>
        <comment>7114</comment>
        <translation>Déposez ici un bloc de la page pour le supprimer, ou appuyez sur Suppr sur le bloc.</translation>
    </message>
    <message>
        <source>%1 details</source>
        <comment>7115</comment>
        <translation>Informations&#xa0;: %1</translation>
    </message>
    <message>
        <source>Choose a picture file</source>
        <comment>7116</comment>
        <translation>Choisir un fichier image</translation>
    </message>
    <message>
        <source>Choose a sound file</source>
        <comment>7117</comment>
        <translation>Choisir un fichier son</translation>
    </message>
    <message>
        <source>Page column</source>
        <comment>7118</comment>
        <translation>Colonne de la page</translation>
    </message>
    <message>
        <source>Step %1: %2</source>
        <comment>7119</comment>
        <translation>Étape %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>choose your page</source>
        <comment>7120</comment>
        <translation>choisir la page</translation>
    </message>
    <message>
        <source>build your page</source>
        <comment>7121</comment>
        <translation>construire la page</translation>
    </message>
    <message>
        <source>view your page</source>
        <comment>7122</comment>
        <translation>voir la page</translation>
    </message>
    <message>
        <source>send to the net</source>
        <comment>7123</comment>
        <translation>envoyer sur le Net</translation>
    </message>
    <message>
        <source>send to Vornix</source>
        <comment>7124</comment>
        <translation>envoyer à Vornix</translation>
    </message>
    <message>
        <source>Press Space or Enter to go to this step.</source>
        <comment>7125</comment>
        <translation>Appuyez sur Espace ou Entrée pour aller à cette étape.</translation>
    </message>
    <message>
        <source>Send the page to the Web server</source>
        <comment>7126</comment>
        <translation>Envoyer la page sur le serveur Web</translation>
    </message>
    <message>
        <source>Turn the web left</source>
        <comment>7127</comment>
        <translation>Tourner le Web vers la gauche</translation>
    </message>
    <message>
        <source>Turn the web right</source>
        <comment>7128</comment>
        <translation>Tourner le Web vers la droite</translation>
    </message>
    <message>
        <source>Your Web Page</source>
        <comment>7129</comment>
        <translation>Votre page Web</translation>
    </message>
    <message>
        <source>Page preview</source>
        <comment>7130</comment>
        <translation>Aperçu de la page</translation>
    </message>
    <message>
        <source>One thing to look at first</source>
        <comment>7140</comment>
        <translation>Un point à regarder d’abord</translation>
    </message>
    <message>
        <source>%1 things to look at first</source>
        <comment>7141</comment>
        <translation>%1 points à regarder d’abord</translation>
    </message>
    <message>
        <source>Checked: nothing to mend.</source>
        <comment>7142</comment>
        <translation>Vérifié&#xa0;: rien à corriger.</translation>
    </message>
    <message>
        <source>Show</source>
        <comment>7143</comment>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Hide</source>
        <comment>7144</comment>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Show all</source>
        <comment>7145</comment>
        <translation>Tout voir</translation>
    </message>
    <message>
        <source>None of these stops the upload: the page goes out as it is when you click the flashing page.</source>
        <comment>7146</comment>
        <translation>Rien de tout cela n’empêche l’envoi&#xa0;: la page part telle quelle quand vous cliquez sur la page qui clignote.</translation>
    </message>
    <message>
        <source>Show %1</source>
        <comment>7147</comment>
        <translation>Afficher %1</translation>
    </message>
    <message>
        <source>The style &quot;%1&quot;</source>
        <comment>7148</comment>
        <translation>Le style «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>The HTML text, line %1</source>
        <comment>7149</comment>
        <translation>Le texte HTML, ligne %1</translation>
    </message>
    <message>
        <source>A picture without a description</source>
        <comment>7150</comment>
        <translation>Une image sans description</translation>
    </message>
    <message>
        <source>A heading that skips a size</source>
        <comment>7151</comment>
        <translation>Un titre qui saute une taille</translation>
    </message>
    <message>
        <source>A link that says nothing</source>
        <comment>7152</comment>
        <translation>Un lien qui ne dit rien</translation>
    </message>
    <message>
        <source>An empty block</source>
        <comment>7153</comment>
        <translation>Un bloc vide</translation>
    </message>
    <message>
        <source>Colours that are hard to read</source>
        <comment>7154</comment>
        <translation>Des couleurs difficiles à lire</translation>
    </message>
    <message>
        <source>A script</source>
        <comment>7155</comment>
        <translation>Un script</translation>
    </message>
    <message>
        <source>Hidden program code</source>
        <comment>7156</comment>
        <translation>Du code caché</translation>
    </message>
    <message>
        <source>An address that runs a program</source>
        <comment>7157</comment>
        <translation>Une adresse qui lance un programme</translation>
    </message>
    <message>
        <source>A file that will not be sent</source>
        <comment>7158</comment>
        <translation>Un fichier qui ne sera pas envoyé</translation>
    </message>
    <message>
        <source>Your passwords are kept in your desktop&apos;s keyring, which locks with your session; the settings file holds none of them.</source>
        <comment>380</comment>
        <translation>Vos mots de passe sont conservés dans le trousseau de votre bureau, qui se verrouille avec votre session&#xa0;; le fichier de réglages n’en contient aucun.</translation>
    </message>
    <message>
        <source>No keyring runs on this desktop, so your passwords are kept sealed in %1, under the key in %2: anyone who can read your home folder can open them. Once your desktop&apos;s keyring runs (GNOME Keyring or KWallet), they move into it the next time they are used.</source>
        <comment>381</comment>
        <translation>Aucun trousseau ne fonctionne sur ce bureau&#xa0;: vos mots de passe sont donc conservés scellés dans %1, sous la clé de %2&#xa0;; quiconque peut lire votre dossier personnel peut les ouvrir. Dès que le trousseau de votre bureau fonctionne (GNOME Keyring ou KWallet), ils y passent à leur prochaine utilisation.</translation>
    </message>
    <message>
        <source>Your keyring stayed locked, so the password kept there for this server could not be read.</source>
        <comment>382</comment>
        <translation>Votre trousseau est resté verrouillé&#xa0;: le mot de passe qui y est conservé pour ce serveur n’a pas pu être lu.</translation>
    </message>
    <message>
        <source>The password of this server is kept in your desktop&apos;s keyring, but no keyring runs now.</source>
        <comment>383</comment>
        <translation>Le mot de passe de ce serveur est conservé dans le trousseau de votre bureau, mais aucun trousseau ne fonctionne en ce moment.</translation>
    </message>
    <message>
        <source>Your keyring no longer holds a password for this server.</source>
        <comment>384</comment>
        <translation>Votre trousseau ne contient plus de mot de passe pour ce serveur.</translation>
    </message>
    <message>
        <source>Your keyring could not give the password of this server (%1).</source>
        <comment>385</comment>
        <translation>Votre trousseau n’a pas pu fournir le mot de passe de ce serveur (%1).</translation>
    </message>
    <message>
        <source>Your keyring stayed locked, so the passwords of %1 are kept sealed in the settings file; they move into the keyring the next time they are used with it unlocked.</source>
        <comment>386</comment>
        <translation>Votre trousseau est resté verrouillé&#xa0;: les mots de passe de %1 sont donc conservés scellés dans le fichier de réglages&#xa0;; ils passeront dans le trousseau la prochaine fois qu’ils serviront avec le trousseau déverrouillé.</translation>
    </message>
    <message>
        <source>Remember this passphrase</source>
        <comment>387</comment>
        <translation>Mémoriser cette phrase de passe</translation>
    </message>
    <message>
        <source>Kept in your keyring</source>
        <comment>388</comment>
        <translation>Conservé dans votre trousseau</translation>
    </message>
    <message>
        <source>Asking your keyring for the password...</source>
        <comment>389</comment>
        <translation>Demande du mot de passe au trousseau…</translation>
    </message>
</context>
<context>
    <name>TBuildStep</name>
    <message>
        <source> Web Blocks</source>
        <translation> Blocs Web</translation>
    </message>
    <message>
        <source>Delete Web Block</source>
        <translation>Supprimer le bloc</translation>
    </message>
    <message>
        <source>Fill in the appropriate details to complete your Web Block.</source>
        <translation>Remplissez les informations de votre bloc Web.</translation>
    </message>
    <message>
        <source>Drag Web Blocks over, then up/down to create your page layout.</source>
        <translation>Glissez des blocs Web, puis ordonnez-les de haut en bas.</translation>
    </message>
</context>
<context>
    <name>TEmailPanel</name>
    <message>
        <source> When readers of your page click on this link, it pops up an e-mail screen pre-addressed to you or anyone you choose.</source>
        <translation> Quand les lecteurs de votre page cliquent sur ce lien, une fenêtre de courrier s’ouvre, adressée à vous ou à la personne de votre choix.</translation>
    </message>
    <message>
        <source> What is the e-mail address?</source>
        <translation> Quelle est l’adresse e-mail&#xa0;?</translation>
    </message>
    <message>
        <source>Any text to appear before the e-mail link?</source>
        <translation>Du texte avant le lien e-mail&#xa0;?</translation>
    </message>
    <message>
        <source> What is the text to click on for the e-mail link?</source>
        <translation> Texte à cliquer pour le lien e-mail&#xa0;?</translation>
    </message>
    <message>
        <source>Any other text to follow this e-mail link?</source>
        <translation>Du texte après le lien e-mail&#xa0;?</translation>
    </message>
    <message>
        <source>e.g. Text before</source>
        <translation>ex.&#xa0;: texte avant</translation>
    </message>
    <message>
        <source>text to click on</source>
        <translation>texte à cliquer</translation>
    </message>
    <message>
        <source>text after.</source>
        <translation>après.</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Nouvelle ligne pour le bloc suivant</translation>
    </message>
</context>
<context>
    <name>TFileChooserForm</name>
    <message>
        <source>Vornix Express Files (*.vxe)|*.vxe|Vornix Express Template (*.vxt)|*.vxt</source>
        <translation>Fichiers Vornix Express (*.vxe)|*.vxe|Modèles Vornix Express (*.vxt)|*.vxt</translation>
    </message>
    <message>
        <source>All Graphic Files|*.jpg;*.bmp;*.gif;*.pcx;*.png;*.pcd;*.tif;*.tga;*.eps|jpeg|*.jpg|bmp|*.bmp|gif|*.gif|pcx|*.pcx|png|*.png|pcd|*.pcd|tif|*.tif|tga|*.tga|eps|*.eps</source>
        <translation>Toutes les images|*.jpg;*.bmp;*.gif;*.pcx;*.png;*.pcd;*.tif;*.tga;*.eps|jpeg|*.jpg|bmp|*.bmp|gif|*.gif|pcx|*.pcx|png|*.png|pcd|*.pcd|tif|*.tif|tga|*.tga|eps|*.eps</translation>
    </message>
    <message>
        <source>Wave Files (*.wav)|*.WAV|Midi Files (*.mid)|*.MID|Audio Files (*.au)|*.AU|All Files (*.*)|*.*</source>
        <translation>Fichiers Wave (*.wav)|*.WAV|Fichiers MIDI (*.mid)|*.MID|Fichiers audio (*.au)|*.AU|Tous les fichiers (*.*)|*.*</translation>
    </message>
</context>
<context>
    <name>TFileCommands</name>
    <message>
        <source>Vornix Express Files (*.vxe)|*.vxe</source>
        <translation>Fichiers Vornix Express (*.vxe)|*.vxe</translation>
    </message>
    <message>
        <source>Web Pages</source>
        <translation>Pages Web</translation>
    </message>
    <message>
        <source>Vornix Express Template (*.vxt)|*.vxt</source>
        <translation>Modèle Vornix Express (*.vxt)|*.vxt</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Modèles</translation>
    </message>
</context>
<context>
    <name>THeadingPanel</name>
    <message>
        <source>The heading is the title for your page or a section of the page.</source>
        <translation>Le titre est l’intitulé de votre page ou d’une section de la page.</translation>
    </message>
    <message>
        <source>People often use H1 (the biggest size) headings at the start, then smaller ones for the rest.  But you can use different sizes for any effects you want, anywhere you want.</source>
        <translation>On utilise souvent un titre H1 (le plus grand) au début, puis des plus petits pour la suite. Mais vous pouvez utiliser les tailles pour tous les effets voulus, où vous voulez.</translation>
    </message>
    <message>
        <source>Heading text:</source>
        <translation>Texte du titre&#xa0;:</translation>
    </message>
    <message>
        <source> What is the size of the heading?</source>
        <translation> Quelle est la taille du titre&#xa0;?</translation>
    </message>
    <message>
        <source>1 (Largest)</source>
        <translation>1 (le plus grand)</translation>
    </message>
    <message>
        <source>2 (Larger)</source>
        <translation>2 (plus grand)</translation>
    </message>
    <message>
        <source>3 (Large)</source>
        <translation>3 (grand)</translation>
    </message>
    <message>
        <source>4 (Small)</source>
        <translation>4 (petit)</translation>
    </message>
    <message>
        <source>5 (Smaller)</source>
        <translation>5 (plus petit)</translation>
    </message>
    <message>
        <source>6 (Smallest)</source>
        <translation>6 (le plus petit)</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Nouvelle ligne pour le bloc suivant</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>B</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>U</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
</context>
<context>
    <name>TImagePanel</name>
    <message>
        <source>Add an image to your page.  Images help to liven up a Web Page.</source>
        <translation>Ajoutez une image à votre page. Les images animent une page Web.</translation>
    </message>
    <message>
        <source>Enter the location of your image file :</source>
        <translation>Saisissez l’emplacement de votre image&#xa0;:</translation>
    </message>
    <message>
        <source>Height :</source>
        <translation>Hauteur&#xa0;:</translation>
    </message>
    <message>
        <source> Width :</source>
        <translation> Largeur&#xa0;:</translation>
    </message>
    <message>
        <source>Text description of the image :</source>
        <translation>Description textuelle de l’image&#xa0;:</translation>
    </message>
    <message>
        <source>You can make this image a link to another Web Page. Just type in the URL below.</source>
        <translation>Cette image peut servir de lien vers une autre page Web&#xa0;: saisissez l’URL ci-dessous.</translation>
    </message>
    <message>
        <source> What is the URL of the page you wish to link to?</source>
        <translation> Vers quelle URL le lien mène-t-il&#xa0;?</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Nouvelle ligne pour le bloc suivant</translation>
    </message>
</context>
<context>
    <name>TLinePanel</name>
    <message>
        <source>Create a horizontal line for design effect.</source>
        <translation>Créez une ligne horizontale pour la mise en forme.</translation>
    </message>
    <message>
        <source>If you leave the boxes blank, the line will appear all the way (100%) across the page.  Lines are a good way to separate your page contents, for example, separating a picture from some text.</source>
        <translation>Si vous laissez les champs vides, la ligne traversera toute la page (100 %). Les lignes séparent bien les contenus de la page, par exemple une image et un texte.</translation>
    </message>
    <message>
        <source>How wide is this line (as a percentage of the page)</source>
        <translation>Largeur de cette ligne (en pourcentage de la page)</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Épaisseur</translation>
    </message>
    <message>
        <source>6 (Thickest)</source>
        <translation>6 (la plus épaisse)</translation>
    </message>
    <message>
        <source>5 (Thicker)</source>
        <translation>5 (plus épaisse)</translation>
    </message>
    <message>
        <source>4 (Thick)</source>
        <translation>4 (épaisse)</translation>
    </message>
    <message>
        <source>3 (Thin)</source>
        <translation>3 (fine)</translation>
    </message>
    <message>
        <source>2 (Thinner)</source>
        <translation>2 (plus fine)</translation>
    </message>
    <message>
        <source>1 (Thinnest)</source>
        <translation>1 (la plus fine)</translation>
    </message>
</context>
<context>
    <name>TLinkPanel</name>
    <message>
        <source>When readers of your page click on this link, it takes them to any web site whose URL you enter.</source>
        <translation>Quand les lecteurs de votre page cliquent sur ce lien, ils arrivent sur le site dont vous saisissez l’URL.</translation>
    </message>
    <message>
        <source> What is the URL of the page you wish to link to?</source>
        <translation> Vers quelle URL le lien mène-t-il&#xa0;?</translation>
    </message>
    <message>
        <source>Any text to display before the link?</source>
        <translation>Du texte avant le lien&#xa0;?</translation>
    </message>
    <message>
        <source> What is the text to click on?</source>
        <translation> Quel est le texte sur lequel cliquer&#xa0;?</translation>
    </message>
    <message>
        <source>Any other text to follow this link?</source>
        <translation>Du texte après le lien&#xa0;?</translation>
    </message>
    <message>
        <source>e.g. Text before link</source>
        <translation>ex.&#xa0;: texte avant</translation>
    </message>
    <message>
        <source>example.com</source>
        <translation>example.com</translation>
    </message>
    <message>
        <source>text after link.</source>
        <translation>texte après.</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Nouvelle ligne pour le bloc suivant</translation>
    </message>
</context>
<context>
    <name>TParaPanel</name>
    <message>
        <source>A paragraph will appear as a block of plain text.</source>
        <translation>Un paragraphe apparaît comme un bloc de texte simple.</translation>
    </message>
    <message>
        <source>You can align this block of text to the left, center or right of the page. Just enter your paragraph text in the field below. </source>
        <translation>Vous pouvez aligner ce bloc de texte à gauche, au centre ou à droite de la page. Saisissez simplement votre texte dans le champ ci-dessous. </translation>
    </message>
    <message>
        <source>Type your paragraph text here:</source>
        <translation>Saisissez ici le texte de votre paragraphe&#xa0;:</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Nouvelle ligne pour le bloc suivant</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>B</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>U</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
</context>
<context>
    <name>TSoundPanel</name>
    <message>
        <source>Embed a sound in your page.  Sounds help to liven up a Web Page.</source>
        <translation>Intégrez un son à votre page. Les sons animent une page Web.</translation>
    </message>
    <message>
        <source>Enter the location of your sound file :</source>
        <translation>Saisissez l’emplacement de votre fichier son&#xa0;:</translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation>Écouter</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>Centrer</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Start new line for next block</source>
        <translation>Nouvelle ligne pour le bloc suivant</translation>
    </message>
</context>
<context>
    <name>TWebPage</name>
    <message>
        <source>an end marker before the last counted block</source>
        <translation>une marque de fin avant le dernier bloc compté</translation>
    </message>
    <message>
        <source>an unknown block kind</source>
        <translation>un type de bloc inconnu</translation>
    </message>
    <message>
        <source>a wrong block count</source>
        <translation>un nombre de blocs faux</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>le fichier est tronqué</translation>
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
        <translation>Alerte de modification du HTML</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>TfrmJoy</name>
    <message>
        <source>Upload Successful</source>
        <translation>Envoi réussi</translation>
    </message>
    <message>
        <source>Don&apos;t show this screen again.</source>
        <translation>Ne plus afficher cet écran.</translation>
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
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Enregistrer &amp;sous</translation>
    </message>
    <message>
        <source>&amp;Make Template</source>
        <translation>Créer un &amp;modèle</translation>
    </message>
    <message>
        <source>External Preview</source>
        <translation>Aperçu externe</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>Sons</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;Duplicate Block</source>
        <translation>&amp;Dupliquer le bloc</translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <translation>&amp;Rubriques d’aide</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>What&apos;s This?</source>
        <translation>Qu’est-ce que c’est&#xa0;?</translation>
    </message>
</context>
<context>
    <name>TfrmPassword</name>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Remember this password</source>
        <translation>Mémoriser ce mot de passe</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>TfrmSaveInfo</name>
    <message>
        <source>File Save Information</source>
        <translation>Informations sur l’enregistrement</translation>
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
        <translation>Assistant de la liste des serveurs WWW</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Preconfigured</source>
        <translation>Préconfiguré</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Select Internet Service Provider</source>
        <translation>Choisir le fournisseur d’accès</translation>
    </message>
    <message>
        <source>Send the files with</source>
        <translation>Envoyer les fichiers par</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Identifiant</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Key note</source>
        <translation>Note sur les clés</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <translation>&amp;Avancé</translation>
    </message>
    <message>
        <source>Advanced Server Details</source>
        <translation>Réglages avancés du serveur</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Répertoire</translation>
    </message>
    <message>
        <source>Full URL for your Web Site:</source>
        <translation>URL complète de votre site Web&#xa0;:</translation>
    </message>
    <message>
        <source>Don&apos;t create directories.</source>
        <translation>Ne pas créer de répertoires.</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Modify hint</source>
        <translation>Aide à la modification</translation>
    </message>
    <message>
        <source>Finish hint</source>
        <translation>Aide à la fin</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;&lt;&lt; Back</source>
        <translation>&amp;&lt;&lt; Précédent</translation>
    </message>
    <message>
        <source>Next &gt;&amp;&gt;</source>
        <translation>Suivant &gt;&amp;&gt;</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Terminer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>TfrmSplash</name>
    <message>
        <source>© 2026 Vantrel. All rights reserved.</source>
        <translation>© 2026 Vantrel. Tous droits réservés.</translation>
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
        <translation>Fichiers inutilisés</translation>
    </message>
    <message>
        <source>&amp;Delete Ticked Files</source>
        <translation>&amp;Supprimer la sélection</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
<context>
    <name>TfrmStyleWiz</name>
    <message>
        <source>Vornix Express Style Wizard</source>
        <translation>Assistant de styles Vornix Express</translation>
    </message>
    <message>
        <source>This Wizard helps you to create your own Styles to use with your Vornix Express Web Pages</source>
        <translation>Cet assistant vous aide à créer vos propres styles pour vos pages Web Vornix Express</translation>
    </message>
    <message>
        <source>To create a Vornix Express Style, you need to choose a combination of background image and text colours. Or you might just choose the colours to use without a background image.</source>
        <translation>Pour créer un style Vornix Express, choisissez une combinaison d’image de fond et de couleurs de texte. Vous pouvez aussi choisir seulement les couleurs, sans image de fond.</translation>
    </message>
    <message>
        <source>Add new Style to the Style list.</source>
        <translation>Ajouter un nouveau style à la liste.</translation>
    </message>
    <message>
        <source>Modify a Style.</source>
        <translation>Modifier un style.</translation>
    </message>
    <message>
        <source>Delete a Style from the Style list.</source>
        <translation>Supprimer un style de la liste.</translation>
    </message>
    <message>
        <source>You can press the HELP button at any time if you aren&apos;t sure of anything.</source>
        <translation>Vous pouvez cliquer sur AIDE à tout moment en cas de doute.</translation>
    </message>
    <message>
        <source>To add a style to your list, click  NEXT.</source>
        <translation>Pour ajouter un style à votre liste, cliquez sur SUIVANT.</translation>
    </message>
    <message>
        <source>Enter a description for your Style e.g. My Groovy Style</source>
        <translation>Saisissez un nom pour votre style, p. ex. Mon style génial</translation>
    </message>
    <message>
        <source>Background Properties</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Choose a background image for your style.</source>
        <translation>Choisissez une image de fond pour votre style.</translation>
    </message>
    <message>
        <source>Background Colour</source>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>Clear Image</source>
        <translation>Sans image</translation>
    </message>
    <message>
        <source>Text/Link Colours</source>
        <translation>Couleurs du texte et des liens</translation>
    </message>
    <message>
        <source>Document Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Standard Link</source>
        <translation>Lien normal</translation>
    </message>
    <message>
        <source>Active Link</source>
        <translation>Lien actif</translation>
    </message>
    <message>
        <source>Visited Link</source>
        <translation>Lien visité</translation>
    </message>
    <message>
        <source>To delete or move a style in the list below, select the list and then click on the DELETE button, or one of the arrows. The order of the styles in the list below will be the same in the &apos;Styles&apos; Section of your Vornix Express preview page.</source>
        <translation>Pour supprimer ou déplacer un style de la liste ci-dessous, sélectionnez-le puis cliquez sur SUPPRIMER ou sur l’une des flèches. L’ordre des styles de la liste sera le même dans la section «&#xa0;Styles&#xa0;» de votre page d’aperçu Vornix Express.</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>To modify the details of the Style, select a Style, and click NEXT</source>
        <translation>Pour modifier un style, sélectionnez-le et cliquez sur SUIVANT</translation>
    </message>
    <message>
        <source>Click FINISH to return to Vornix Express.</source>
        <translation>Cliquez sur TERMINER pour revenir à Vornix Express.</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;&lt;&lt; Back</source>
        <translation>&amp;&lt;&lt; Précédent</translation>
    </message>
    <message>
        <source>Next &gt;&amp;&gt;</source>
        <translation>Suivant &gt;&amp;&gt;</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Terminer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>TfrmUpload</name>
    <message>
        <source>Uploading Files to Web Server</source>
        <translation>Envoi des fichiers sur le serveur Web</translation>
    </message>
    <message>
        <source>Upload Progress:</source>
        <translation>Progression&#xa0;:</translation>
    </message>
    <message>
        <source>FTP Status:</source>
        <translation>État FTP&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>ViewStep</name>
    <message>
        <source>Click the Web tab to preview your page.  You can change the look by returning to &apos;Build Your Page&apos;, or click on HTML to see the code Vornix Express has created.  If you know HTML, you can change the code to change your page.  If not - learn it right here!</source>
        <translation>L’onglet Web montre l’aperçu de votre page&#xa0;; pour changer son aspect, revenez à «&#xa0;construire la page&#xa0;». L’onglet HTML montre le code créé par Vornix Express&#xa0;: si vous connaissez le HTML, modifiez-le&#xa0;; sinon, apprenez-le ici&#xa0;!</translation>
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
        <translation>Titre de la page&#xa0;:</translation>
    </message>
    <message>
        <source>Styles</source>
        <translation>Styles</translation>
    </message>
    <message>
        <source>Edit Styles</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Click here to toggle your preview size from normal to full screen.</source>
        <translation>Cliquez ici pour passer l’aperçu de la taille normale au plein écran.</translation>
    </message>
</context>
<context>
    <name>vx::HelpWindow</name>
    <message>
        <source>This help page is missing</source>
        <translation>Cette page d’aide est introuvable</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>The help page for %1 could not be found in the folder %2.</source>
        <translation>La page d’aide de %1 est introuvable dans le dossier %2.</translation>
    </message>
    <message>
        <source>help topic %1</source>
        <translation>la rubrique d’aide %1</translation>
    </message>
    <message>
        <source>the contents page</source>
        <translation>la page de sommaire</translation>
    </message>
    <message>
        <source>There is no help for this item yet (help topic %1).</source>
        <translation>Il n’y a pas encore d’aide pour cet élément (rubrique d’aide %1).</translation>
    </message>
</context>
<context>
    <name>vx::TChooseStep</name>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Re&amp;name</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>What&apos;s This?</source>
        <translation>Qu’est-ce que c’est&#xa0;?</translation>
    </message>
</context>
<context>
    <name>vx::TServerTest</name>
    <message>
        <source>the login folder</source>
        <translation>le dossier de connexion</translation>
    </message>
    <message>
        <source>%1 cannot be opened</source>
        <translation>%1 ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>%1 cannot be opened (the server says: %2)</source>
        <translation>%1 ne peut pas être ouvert (le serveur dit : %2)</translation>
    </message>
    <message>
        <source>%1 opens</source>
        <translation>%1 s’ouvre</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened: check its name (your provider tells it).</source>
        <translation>Le dossier %1 ne peut pas être ouvert : vérifiez son nom (votre fournisseur vous l’indique).</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened: check its name, or choose %2.</source>
        <translation>Le dossier %1 ne peut pas être ouvert : vérifiez son nom, ou choisissez %2.</translation>
    </message>
    <message>
        <source>This folder cannot be written: ask your provider.</source>
        <translation>Ce dossier n’accepte pas l’écriture : demandez à votre fournisseur.</translation>
    </message>
    <message>
        <source>This folder cannot be written: ask your provider, or choose %1.</source>
        <translation>Ce dossier n’accepte pas l’écriture : demandez à votre fournisseur, ou choisissez %1.</translation>
    </message>
    <message>
        <source>you did not trust the server, so nothing was sent</source>
        <translation>vous n’avez pas fait confiance au serveur, donc rien n’a été envoyé</translation>
    </message>
    <message>
        <source>Check the login name and the password.</source>
        <translation>Vérifiez l’identifiant et le mot de passe.</translation>
    </message>
    <message>
        <source>could not be tried: %1</source>
        <translation>n’a pas pu être essayé : %1</translation>
    </message>
    <message>
        <source>logged in to %1 port %2 as %3</source>
        <translation>connecté à %1, port %2, en tant que %3</translation>
    </message>
    <message>
        <source>its certificate is vouched for and names the server</source>
        <translation>son certificat est garanti et nomme le serveur</translation>
    </message>
    <message>
        <source>its certificate is trusted by its fingerprint</source>
        <translation>son certificat est approuvé par son empreinte</translation>
    </message>
    <message>
        <source>used (%1), for the data connections too; %2</source>
        <translation>utilisé (%1), pour les connexions de données aussi ; %2</translation>
    </message>
    <message>
        <source>used (%1) for the login only: the server will not encrypt the files; %2</source>
        <translation>utilisé (%1) pour la connexion seulement : le serveur ne chiffre pas les fichiers ; %2</translation>
    </message>
    <message>
        <source>off for this server: the password and the files travel unencrypted</source>
        <translation>désactivé pour ce serveur : le mot de passe et les fichiers circulent en clair</translation>
    </message>
    <message>
        <source>not offered by the server: the password and the files travel unencrypted</source>
        <translation>non proposé par le serveur : le mot de passe et les fichiers circulent en clair</translation>
    </message>
    <message>
        <source>works</source>
        <translation>fonctionne</translation>
    </message>
    <message>
        <source>blocked</source>
        <translation>bloqué</translation>
    </message>
    <message>
        <source>blocked (%1)</source>
        <translation>bloqué (%1)</translation>
    </message>
    <message>
        <source>no test file could be made on this computer</source>
        <translation>aucun fichier de test n’a pu être créé sur cet ordinateur</translation>
    </message>
    <message>
        <source>refused (the server says: %1)</source>
        <translation>refusé (le serveur dit : %1)</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>refusé</translation>
    </message>
    <message>
        <source>refused (%1)</source>
        <translation>refusé (%1)</translation>
    </message>
    <message>
        <source>a test file of %1 bytes was stored as %2</source>
        <translation>un fichier de test de %1 octets a été enregistré sous %2</translation>
    </message>
    <message>
        <source>the server holds %1 bytes of it instead of %2</source>
        <translation>le serveur en a %1 octets au lieu de %2</translation>
    </message>
    <message>
        <source>the server does not hold it</source>
        <translation>le serveur ne l’a pas</translation>
    </message>
    <message>
        <source>The server does not keep what it is sent here whole: ask your provider.</source>
        <translation>Le serveur ne garde pas entier ce qu’on lui envoie ici : demandez à votre fournisseur.</translation>
    </message>
    <message>
        <source>the server lists it, without its size</source>
        <translation>le serveur l’affiche, sans sa taille</translation>
    </message>
    <message>
        <source>the server holds all %1 bytes</source>
        <translation>le serveur en a les %1 octets</translation>
    </message>
    <message>
        <source>The server will not rename files in this folder, which publishing needs to put each file in place whole: ask your provider.</source>
        <translation>Le serveur ne renomme pas de fichiers dans ce dossier, ce dont la publication a besoin pour mettre chaque fichier en place entier : demandez à votre fournisseur.</translation>
    </message>
    <message>
        <source>renamed it to %1</source>
        <translation>renommé en %1</translation>
    </message>
    <message>
        <source>deleted it: nothing is left on the server</source>
        <translation>supprimé : rien ne reste sur le serveur</translation>
    </message>
    <message>
        <source>; the test file %1 is left in the folder</source>
        <translation> ; le fichier de test %1 reste dans le dossier</translation>
    </message>
    <message>
        <source>The server will not delete files in this folder: publishing works, but cannot remove files no page uses any more. Delete %1 by other means.</source>
        <translation>Le serveur ne supprime pas de fichiers dans ce dossier : la publication fonctionne, mais ne peut pas retirer les fichiers qu’aucune page n’utilise plus. Supprimez %1 par un autre moyen.</translation>
    </message>
    <message>
        <source>Passive mode is blocked; active mode works and will be used for this server.</source>
        <translation>Le mode passif est bloqué ; le mode actif fonctionne et sera utilisé pour ce serveur.</translation>
    </message>
    <message>
        <source>Active mode is blocked; passive mode works and will be used for this server.</source>
        <translation>Le mode actif est bloqué ; le mode passif fonctionne et sera utilisé pour ce serveur.</translation>
    </message>
    <message>
        <source>Neither passive nor active data connections get through: something between you and the server (a firewall) blocks them. Ask your provider.</source>
        <translation>Ni les connexions de données passives ni les actives ne passent : quelque chose entre vous et le serveur (un pare-feu) les bloque. Demandez à votre fournisseur.</translation>
    </message>
    <message>
        <source>Connect and log in</source>
        <translation>Connexion et identification</translation>
    </message>
    <message>
        <source>Encryption (TLS)</source>
        <translation>Chiffrement (TLS)</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Passive mode</source>
        <translation>Mode passif</translation>
    </message>
    <message>
        <source>Active mode</source>
        <translation>Mode actif</translation>
    </message>
    <message>
        <source>Write a test file</source>
        <translation>Écrire un fichier de test</translation>
    </message>
    <message>
        <source>Its size</source>
        <translation>Sa taille</translation>
    </message>
    <message>
        <source>Rename it</source>
        <translation>La renommer</translation>
    </message>
    <message>
        <source>Delete it</source>
        <translation>La supprimer</translation>
    </message>
</context>
<context>
    <name>vx::TfrmAbout</name>
    <message>
        <source>You bloody beauty %1!</source>
        <translation>Sacré bon sang, %1&#xa0;!</translation>
    </message>
</context>
</TS>

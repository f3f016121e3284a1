if (debug) {
	messageCKE('buildCKE init');
}
rawData = '';
myCKE = CKEDITOR.replace('gEditor', {
	on: {
		change: function(evt) {
			rawData = myCKE.getData();
			chunkCKE(rawData);
		},
		instanceReady: function(evt) {
			messageCKE('ckVers=' + CKEDITOR.version);
			resizeCKE();
		},
		dataReady: function(evt) {
			messageCKE('ckReady');
		},
		// Every new document starts clean: CKEditor keeps the DOCTYPE and XML declaration of
		// the document before when the new one brings none, and would save them with it.
		setData: function(evt) {
			evt.editor.docType = '';
			evt.editor.xmlDeclaration = '';
		}
	},
	fullPage: true,
	extraPlugins: 'docprops,find,justify,colorbutton,colordialog,font,showblocks,sourcedialog',
	removePlugins: 'elementspath,exportpdf,resize,print,templates,newpage,sourcearea',
	readOnly: %readOnly%,
	allowedContent: true,
	// Shows the image dialog's Browse button, which asks the host for a file (tools.js).
	filebrowserImageBrowseUrl: htmledBrowseMark,
	startupMode: %mode%,
	defaultLanguage: 'en',
	language: '%lang%',
	%skin%
	%toolbar%
});
if (debug) {
	messageCKE('buildCKE done');
}

if (debug) {
	messageCKE('buildCKE init');
}
rawData = '';
myCKE = CKEDITOR.replace('gEditor', {
	on: {
		change: function(evt) {
			reportSoonCKE();
		},
		instanceReady: function(evt) {
			messageCKE('ckVers=' + CKEDITOR.version);
			resizeCKE();
		},
		// A document the host loaded is no burst of edits: it is reported at once, after the
		// load's end. CKEditor takes its undo snapshot of the load right after this event and
		// calls that a change; reporting on the next task folds that change into this report
		// rather than serialising the whole document a second time. The page's own first
		// document is not reported.
		dataReady: function(evt) {
			messageCKE('ckReady');
			if (loadInFlight) {
				loadInFlight = false;
				setTimeout(reportNowCKE, 0);
			}
		},
		// Every new document starts clean: CKEditor keeps the DOCTYPE and XML declaration of
		// the document before when the new one brings none, and would save them with it.
		setData: function(evt) {
			if (evt.editor.status === 'ready') {
				loadInFlight = true;
			}
			evt.editor.docType = '';
			evt.editor.xmlDeclaration = '';
		}
	},
	fullPage: true,
	extraPlugins: 'docprops',
	removePlugins: 'elementspath,exportpdf,resize,print,templates,newpage,sourcearea',
	readOnly: %readOnly%,
	allowedContent: true,
	startupMode: %mode%,
	defaultLanguage: 'en',
	language: '%lang%',
	%skin%
	%toolbar%
});
if (debug) {
	messageCKE('buildCKE done');
}

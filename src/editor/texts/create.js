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

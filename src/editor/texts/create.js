rawData = '';
myCKE = CKEDITOR.replace('gEditor', {
	on: {
		change: function(evt) {
			changedCKE();
		},
		instanceReady: function(evt) {
			typingRunsCKE(evt.editor);
			keepConversionsCKE(evt.editor);
			messageCKE('ckVers=' + CKEDITOR.version);
			resizeCKE();
		},
		// A document the host loaded is no burst of edits: it is reported at once, after the
		// load's end. CKEditor takes its undo snapshot of the load right after this event and
		// calls that a change; reporting on the next task folds that change into this report
		// rather than serialising the whole document a second time. The page's own first
		// document is not reported.
		dataReady: function(evt) {
			htmledLoading(false);
			messageCKE('ckReady');
			if (loadInFlight) {
				loadInFlight = false;
				setTimeout(reportNowCKE, 0);
			}
		},
		// Ctrl+right-click gives the web engine's own menu, with its spelling suggestions.
		// CKEditor means to let it through, but on WebKit it waits for a Ctrl key press inside
		// the editing area, which it misses; so its menu is kept out of the way here.
		contentDom: function(evt) {
			evt.editor.editable().on('contextmenu', function(e) {
				if (e.data.$.ctrlKey) {
					e.stop();
				}
			}, null, null, 1);
			// Reports wait for the user to leave the keys and the mouse alone (runtime.js).
			watchInputCKE(evt.editor.document.$);
		},
		// Every new document starts clean: CKEditor keeps the DOCTYPE and XML declaration of
		// the document before when the new one brings none, and would save them with it.
		setData: function(evt) {
			if (evt.editor.status === 'ready') {
				// The load is reported even when it brings the document that was there: the
				// host takes that report as the new document's unedited state.
				sent = { count: -1, data: null };
				++editCount;
				loadInFlight = true;
				forgetConversionCKE();
				reportSoonCKE();
			}
			evt.editor.docType = '';
			evt.editor.xmlDeclaration = '';
		}
	},
	fullPage: true,
	// The document's name for assistive technology, when the host gave one (htmledSetName).
	title: htmledName || undefined,
	extraPlugins: 'docprops,find,justify,colorbutton,colordialog,font,showblocks,sourcedialog',
	removePlugins: 'elementspath,exportpdf,resize,print,templates,newpage,sourcearea,scayt,wsc',
	// Spelling is the web engine's, checked on this machine with the installed dictionaries;
	// its suggestions come on Ctrl+right-click, where CKEditor gives way to the engine's menu.
	disableNativeSpellChecker: false,
	browserContextMenuOnCtrl: true,
	// Nothing in the editor goes to the network: CKEditor's own check for a newer version
	// would ask its maker's server at every start.
	versionCheck: false,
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

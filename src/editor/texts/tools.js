// The editor's tools that need more than a plugin name. Runs once per page, before CKEditor
// is made.

// The image dialog's Browse button asks the host for the desktop's file chooser instead of
// opening CKEditor's file-browser popup. The host answers through CKEditor's own file-browser
// callback, which puts the address into the button's target field. The page names that
// callback to the host once, when CKEditor is ready; later requests carry the same number.
var htmledBrowseMark = 'htmled:choose-image';

function htmledAskHostForImage() {
	var editor = this.getDialog().getParentEditor();
	// The callback fills the field of the button that asked last.
	editor._.filebrowserSe = this;
	execHostix('ckBrows=' + editor._.filebrowserFn, '');
}

function htmledHookBrowse(elements) {
	for (var i = 0; elements && i < elements.length; i++) {
		var element = elements[i];
		if (!element) {
			continue;
		}
		htmledHookBrowse(element.children);
		if (element.filebrowser && element.filebrowser.url === htmledBrowseMark) {
			element.onClick = htmledAskHostForImage;
			// A file on this computer, not on a server.
			element.label = 'Browse';
		}
	}
}

// After the file-browser plugin's own handler (priority 10) has turned the buttons on.
CKEDITOR.on('dialogDefinition', function(evt) {
	var contents = evt.data.definition.contents;
	for (var i = 0; i < contents.length; i++) {
		if (contents[i]) {
			htmledHookBrowse(contents[i].elements);
		}
	}
}, null, null, 20);

CKEDITOR.on('instanceReady', function(evt) {
	var editor = evt.editor;
	// Find and Replace on the keys every desktop program uses for them.
	editor.setKeystroke(CKEDITOR.CTRL + 70, 'find');
	editor.setKeystroke(CKEDITOR.CTRL + 72, 'replace');
	if (editor.plugins.filebrowser) {
		execHostix('ckBrows=' + editor._.filebrowserFn, '');
	}
});

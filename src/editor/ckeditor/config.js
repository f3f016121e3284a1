/*
 * HTML Editor's CKEditor configuration. The editor page makes no network request:
 * the version check that CKEditor 4.22 runs against its vendor's server is off.
 * Everything else the page sets itself when it creates the editor.
 */
CKEDITOR.editorConfig = function( config ) {
	config.versionCheck = false;
};

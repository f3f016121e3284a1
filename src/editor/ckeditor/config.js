/*
 * HTML Editor's CKEditor configuration. The editor page makes no network request:
 * the version check that CKEditor 4.22 runs against its vendor's server is off, and no
 * cloud-service plugin is loaded.
 * Everything else the page sets itself when it creates the editor.
 */
CKEDITOR.editorConfig = function( config ) {
	config.versionCheck = false;
	// Nor does any plugin that talks to a cloud service come along with the build's preset.
	var cloud = [ 'cloudservices', 'easyimage', 'exportpdf', 'scayt', 'wsc' ];
	config.plugins = config.plugins.split( ',' ).filter( function( name ) {
		return cloud.indexOf( name ) === -1;
	} ).join( ',' );
};

/*
 * No script of a document runs in the editing frame, and nothing in it reaches the network, even
 * if some markup slips past CKEditor's filtering: the frame's document gets a content security policy before any of the document's
 * own markup, allowing only CKEditor's one loader script, which carries a fresh random nonce.
 * The frame has the page's origin, so a script there could otherwise reach the host channel.
 * The policy's meta element is marked as CKEditor's own temporary markup and never reaches
 * the document the editor reports.
 */
( function() {
	var proto = CKEDITOR.dom.document.prototype;
	if ( proto.htmledGuarded ) {
		return;
	}
	proto.htmledGuarded = true;

	function newNonce() {
		var bytes = new Uint8Array( 18 );
		window.crypto.getRandomValues( bytes );
		var text = '';
		for ( var i = 0; i < bytes.length; i++ ) {
			text += String.fromCharCode( bytes[ i ] );
		}
		return window.btoa( text );
	}

	// A frame's document keeps the policies of every earlier write (document.open starts no
	// new document), so each frame document keeps its first nonce.
	var nonces = new WeakMap();

	function guarded( doc, html ) {
		var nonce = nonces.get( doc );
		if ( !nonce ) {
			nonce = newNonce();
			nonces.set( doc, nonce );
		}
		var policy = '<meta http-equiv="Content-Security-Policy" data-cke-temp="1" content="' +
			"script-src 'nonce-" + nonce + "'; object-src 'none'; frame-src 'none'; child-src 'none'; " +
			"worker-src 'none'; form-action 'none'; base-uri 'none'; connect-src 'none'; " +
			// Nothing from the network either: a document's remote pictures, fonts and style
			// sheets would tell their server that the document was opened, and by whom.
			"img-src file: data: blob:; media-src file: data: blob:; font-src file: data:; " +
			"style-src 'unsafe-inline' file: data:" + '">';
		html = html.replace( '<script id="cke_actscrpt"', '<script nonce="' + nonce + '" id="cke_actscrpt"' );
		// Right after <head> when the document starts with <html><head>, as CKEditor writes it;
		// otherwise first of all, where the engine puts it into an implied head.
		var start = /^(\s*(?:<!DOCTYPE[^>]*>)?\s*(?:<html\b[^>]*>\s*<head\b[^>]*>)?)/i.exec( html )[ 1 ];
		if ( !/<head\b/i.test( start ) ) {
			start = /^(\s*(?:<!DOCTYPE[^>]*>)?)/i.exec( html )[ 1 ];
		}
		return start + policy + html.substring( start.length );
	}

	var write = proto.write;
	proto.write = function( html ) {
		// Only the editing frame's document carries CKEditor's loader script.
		if ( typeof html === 'string' && html.indexOf( '<script id="cke_actscrpt"' ) !== -1 ) {
			html = guarded( this.$, html );
		}
		return write.call( this, html );
	};
} )();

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
 * No script runs in CKEditor's editing frame, whatever the document's markup: CKEditor writes
 * every document into that frame, and the frame has the page's origin, so a script there could
 * reach the host channel and rewrite the document.
 *
 * CKEditor's frame bootstrap is gone (our patch of ckeditor.js does its work from this page
 * after each write) and the patched write hands every document through htmledGuardFrame first;
 * without this file CKEditor writes nothing at all. Two walls follow:
 * - Before the frame's first write, a content security policy with no script source at all is
 *   put into the frame's own document. A frame's document keeps its policies across
 *   document.open (no new document is made), so every later write, from its first byte, is
 *   under it, whatever the document's markup says or imitates.
 * - Each write carries the same policy again as CKEditor's own temporary markup, which never
 *   reaches the document the editor reports.
 */
( function() {
	if ( CKEDITOR.htmledGuardFrame ) {
		return;
	}

	// A document's relative pictures, style sheets and fonts come through the program's own
	// scheme, which reads from disk only files of the kinds a page shows, beside the document.
	var local = 'file: htmled-document: data:';
	var policy = "script-src 'none'; object-src 'none'; frame-src 'none'; child-src 'none'; " +
		"worker-src 'none'; form-action 'none'; base-uri htmled-document:; connect-src 'none'; " +
		"manifest-src 'none'; " +
		// Nothing from the network either: a document's remote pictures, fonts and style
		// sheets would tell their server that the document was opened, and by whom.
		'img-src ' + local + ' blob:; media-src ' + local + ' blob:; font-src ' + local + '; ' +
		"style-src 'unsafe-inline' " + local;

	var guarded = new WeakSet();

	function installPolicy( doc ) {
		var head = doc.head;
		if ( !head ) {
			head = doc.createElement( 'head' );
			doc.documentElement.insertBefore( head, doc.documentElement.firstChild );
		}
		var meta = doc.createElement( 'meta' );
		meta.httpEquiv = 'Content-Security-Policy';
		meta.content = policy;
		head.appendChild( meta );
		// The policy must be in force before anything is written: a script of our own that
		// runs here means it is not, and then no document goes into this frame.
		var probe = doc.createElement( 'script' );
		probe.textContent = 'window.htmledUnguarded = true;';
		head.appendChild( probe );
		var ran = doc.defaultView && doc.defaultView.htmledUnguarded === true;
		head.removeChild( probe );
		if ( ran ) {
			throw new Error( 'The editing frame does not take a content security policy.' );
		}
	}

	// Only the engine's own white space: any other character before <head> starts the body,
	// where a policy is not read.
	var headStart = /^([\t\n\f\r ]*(?:<!DOCTYPE[^>]*>)?[\t\n\f\r ]*<html\b[^>]*>[\t\n\f\r ]*<head\b[^>]*>)/i;

	function attributeText( text ) {
		return String( text ).replace( /&/g, '&amp;' ).replace( /"/g, '&quot;' ).replace( /</g, '&lt;' );
	}

	// What the document resolves against, as a browser opening its file would: its own <base>
	// (the first one's address, relative to the document's folder), else the document's
	// folder. Nothing for a document without a file.
	CKEDITOR.htmledFrameBase = function( ownHref ) {
		var folder = window.htmledBase || '';
		if ( !folder ) {
			return '';
		}
		if ( ownHref ) {
			try {
				return new URL( ownHref, folder ).href;
			} catch ( e ) {}
		}
		return folder;
	};

	// The document's own first <base href="...">, as CKEditor writes it: attributes quoted,
	// their text escaped.
	function ownBase( html ) {
		var found = /<base\b[^>]*?\shref="([^"]*)"/i.exec( html );
		if ( !found ) {
			return null;
		}
		var decoder = window.document.createElement( 'textarea' );
		decoder.innerHTML = found[ 1 ];
		return decoder.value;
	}

	CKEDITOR.htmledGuardFrame = function( document, html ) {
		var doc = document.$;
		if ( !guarded.has( doc ) ) {
			installPolicy( doc );
			guarded.add( doc );
		}
		// First in the head, so the base comes before the document's own.
		var base = CKEDITOR.htmledFrameBase( ownBase( html ) );
		var meta = '<meta http-equiv="Content-Security-Policy" data-cke-temp="1" content="' +
			policy + '"><base data-cke-temp="1"' + ( base ? ' href="' + attributeText( base ) + '"' : '' ) + '>';
		var start = headStart.exec( html );
		var at = start ? start[ 1 ].length : 0;
		return html.substring( 0, at ) + meta + html.substring( at );
	};
} )();

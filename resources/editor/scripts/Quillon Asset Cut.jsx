// Quillon Asset Cut: saves each visible top-level layer of the open document as a
// PNG of the document's size, named after the layer, into a folder the user picks.
#target photoshop

(function () {
    if (app.documents.length === 0) {
        alert("Open a document first.");
        return;
    }
    var source = app.activeDocument;
    var folder = Folder.selectDialog("Choose a folder for the layer pictures");
    if (folder === null) return;

    function plainName(name) {
        return name.replace(/[\\\/:*?"<>|]/g, "_").replace(/^\.+/, "_");
    }

    var options = new PNGSaveOptions();
    var saved = 0;
    for (var i = 0; i < source.layers.length; i++) {
        var layer = source.layers[i];
        if (!layer.visible) continue;
        var copy = source.duplicate(plainName(layer.name), false);
        for (var j = copy.layers.length - 1; j >= 0; j--) {
            if (j !== i) copy.layers[j].remove();
        }
        copy.saveAs(new File(folder.fsName + "/" + plainName(layer.name) + ".png"), options, true, Extension.LOWERCASE);
        copy.close(SaveOptions.DONOTSAVECHANGES);
        saved++;
    }
    alert(saved + " layer pictures saved.");
})();

.pragma library

// A colour of the property file (written 0xRRGGBB) as QML understands it; transparent when absent.
function fromProperty(loader, key) {
    const value = loader.getNumericValue(key)
    if (isNaN(value))
        return "transparent"
    return "#" + ("000000" + Math.round(value).toString(16)).slice(-6)
}

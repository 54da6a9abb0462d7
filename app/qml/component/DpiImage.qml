import QtQuick
import Quiz.Core

// An image of the property file by its family ("iconGear"), in the variant that suits the density
// class (and the tablet variant on tablets).
Image {
    id: root

    required property string family

    source: bitmap.url
    fillMode: Image.PreserveAspectFit

    HighDPIBitmapSource {
        id: bitmap
        source160dpi: PropertyFileLoader.getImage(root.family + "160")
        source240dpi: PropertyFileLoader.getImage(root.family + "240")
        source320dpi: PropertyFileLoader.getImage(root.family + "320")
        source400dpi: PropertyFileLoader.getImage(root.family + "400")
    }
}

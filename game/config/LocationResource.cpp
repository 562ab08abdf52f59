/*
 * Turns the "Resource" children of a "ProvidedResources" element into stock entries, filling the
 * amounts they leave out from the caller's defaults.
 */
#include "game/config/LocationResource.h"

#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

void readProvidedResources(CXmlTextReader& reader, CArray<LocationResource>& resources,
                           LocationResourceDefaults defaults) {
    readElementsUntilEnd(reader, u"ProvidedResources", [&] {
        // Any other child element is skipped, not rejected.
        if (reader.nodeName() != u"Resource")
            return;
        LocationResource resource;
        resource.name = readNameAttribute(reader, u"Name");
        resource.initialAmount = reader.getAttributeInt(u"InitialAmount", -1);
        resource.maxAmount = reader.getAttributeInt(u"MaxAmount", defaults.maxAmount);
        // With initialFromMax and MaxAmount="5" but no InitialAmount, the stock starts at 5.
        // Without the flag it stays -1.
        if (defaults.initialFromMax && resource.initialAmount == -1)
            resource.initialAmount = resource.maxAmount;
        // The running stock is a float and starts equal to the initial amount, -1 included.
        resource.amount = float(resource.initialAmount);
        resources.append(resource);
    });
}

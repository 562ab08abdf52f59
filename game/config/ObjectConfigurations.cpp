/*
 * Loads the object configurations from five fixed files into maps keyed by name, then derives more
 * entries. After the resource file, each resource with modification counts gets numbered variants.
 * After the location file, each location's provided resources are filtered to known resources and
 * extended with the names of those variants. Resources come before locations, so the location step
 * can find the variants. Files that fail to open are returned by path, and the others still load.
 */
#include "game/config/ObjectConfigurations.h"

#include "engine/core/Array.h"
#include "engine/core/Logger.h"
#include "engine/core/String.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

namespace {

// The index order matters: kResourceFile and kLocationFile pick the steps that run after those
// files, and locations must come after resources.
constexpr const char16_t* kFiles[] = {
    u"levels/common/ResourceConfigs.xml",       u"levels/common/LocationConfigs.xml",
    u"levels/common/StaffConfigs.xml",          u"levels/common/ClientConfigs.xml",
    u"levels/common/ClientWishListConfigs.xml",
};
constexpr uint32_t kResourceFile = 0;
constexpr uint32_t kLocationFile = 1;

// Counts above kMaxModificationCount are cut down to it, which bounds the number of suffixes for
// each resource.
int32_t cappedCount(int32_t count) {
    return count < ObjectConfigurations::kMaxModificationCount
               ? count
               : ObjectConfigurations::kMaxModificationCount;
}

// Calls visit(suffix, twoCounts) with the digits that name each variant of the resource, in
// order, until visit returns false: "1" .. "n" for the counts n, "11" .. "nm" for n and m.
template <typename Visit>
void forEachVariantSuffix(const GResourceConfig& resource, Visit visit) {
    // Only the first two counts are used.
    const CArray<int32_t>& counts = resource.modificationsCount;
    if (counts.size() == 0)
        return;
    const int32_t first = cappedCount(counts[0]);
    const int32_t second = counts.size() >= 2 ? cappedCount(counts[1]) : 0;
    // Counts {2, 3} give "11", "12", "13", "21", "22", "23". Counts {3} or {3, 1} give "1", "2",
    // "3". Counts {0} give no suffix.
    if (second > 1) {
        for (int32_t i = 1; i <= first; ++i) {
            for (int32_t j = 1; j <= second; ++j) {
                // A false from visit ends both loops at once.
                if (!visit(CString(i).append(j), true))
                    return;
            }
        }
        return;
    }
    for (int32_t j = 1; j <= first; ++j) {
        if (!visit(CString(j), false))
            return;
    }
}

CNameId withSuffix(CNameId name, const CString& suffix) {
    return CNameId(name.toString() + suffix);
}

} // namespace

CArray<CStringW> ObjectConfigurations::loadFiles(IVirtualFileSystem& fileSystem) {
    // The unopened paths go back to the caller, which decides what a missing file means.
    CArray<CStringW> missing;
    for (uint32_t i = 0; i < sizeof(kFiles) / sizeof(kFiles[0]); ++i) {
        const CRefPointer<CXmlTextReader> reader = fileSystem.openXmlReader(CStringW(kFiles[i]));
        if (!reader) {
            missing.append(CStringW(kFiles[i]));
            continue;
        }
        load(*reader);
        // Each derivation step runs right after its own file, before the next file is read.
        if (i == kResourceFile)
            deriveModifiedResources();
        else if (i == kLocationFile)
            resolveLocationResources();
    }
    return missing;
}

void ObjectConfigurations::load(CXmlTextReader& reader) {
    // Stops at the "ObjectConfigurations" end tag. Elements of any other name are passed over.
    while (reader.readNext()) {
        if (isEndElement(reader, u"ObjectConfigurations"))
            return;
        if (reader.nodeKind() != CXmlTextReader::kElement)
            continue;
        const CStringW& name = reader.nodeName();
        if (name == u"Location")
            readRecord(reader, m_locations);
        else if (name == u"Resource")
            readRecord(reader, m_resources);
        else if (name == u"Client")
            readRecord(reader, m_clients);
        else if (name == u"Staff")
            readRecord(reader, m_staff);
        else if (name == u"ClientWishList")
            readWishList(reader);
    }
}

void ObjectConfigurations::clear() {
    m_locations.clear();
    m_resources.clear();
    m_clients.clear();
    m_staff.clear();
    m_wishLists.clear();
}

// The resources are collected first: the map must not change while it is walked.
void ObjectConfigurations::deriveModifiedResources() {
    CArray<GResourceConfig*> sources;
    // Only resources that exist before this pass are sources. Variants inserted during the pass
    // are not derived again here.
    for (const auto& entry : m_resources) {
        if (entry.value->modificationsCount.size() > 0)
            sources.append(entry.value.get());
    }
    // One budget is shared by all resources, so a resource early in the walk that has many
    // variants can use it up before the later ones.
    uint32_t budget = kMaxDerivedSize;
    for (GResourceConfig* source : sources)
        deriveVariants(*source, budget);
}

void ObjectConfigurations::resolveLocationResources() {
    for (const auto& entry : m_locations)
        expandLocationResources(*entry.value);
}

template <typename Record>
void ObjectConfigurations::readRecord(CXmlTextReader& reader,
                                      CMap<CNameId, CRefPointer<Record>>& records) {
    CRefPointer<Record> record(new Record);
    record->load(reader);
    records.insert(record->name, record);
}

void ObjectConfigurations::readWishList(CXmlTextReader& reader) {
    CRefPointer<GClientWishList> root(new GClientWishList(nullptr));
    root->load(reader);
    m_wishLists.insert(root->name, root);
}

void ObjectConfigurations::deriveVariants(const GResourceConfig& resource, uint32_t& budget) {
    // The cost counts the variant itself plus its additional items and specific resources. With 2
    // additional items and 1 specific resource, each variant costs 4.
    const uint32_t cost = 1 + resource.additionalItems.size() + resource.specificResources.size();
    forEachVariantSuffix(resource, [&](const CString& suffix, bool twoCounts) {
        // Setting the budget to 0 means the warning is logged only once. Every later check fails
        // with cost at least 1, and the budget test keeps it from logging again.
        if (cost > budget) {
            if (budget > 0)
                CLogger::instance()->log(u"Too many resource variants; the rest are not derived",
                                         CLogger::LevelWarning);
            budget = 0;
            return false;
        }
        CRefPointer<GResourceConfig> variant = resource.clone();
        variant->name = withSuffix(resource.name, suffix);
        variant->iconName = resource.iconName + suffix;
        // Only single-count variants convert from the suffixed source. A two-count variant keeps
        // the base source's name.
        if (!twoCounts && resource.convertsFrom != CNameId())
            variant->convertsFrom = withSuffix(resource.convertsFrom, suffix);
        variant->unmodifiedResource = resource.name;
        // The budget is charged only when insert reports a new name.
        if (m_resources.insert(variant->name, variant).inserted)
            budget -= cost;
        return true;
    });
}

// Entries appended for variants are walked later in the same pass, like any other entry.
void ObjectConfigurations::expandLocationResources(GLocationConfig& location) const {
    CArray<LocationResource>& resources = location.providedResources;
    uint32_t i = 0;
    while (i < resources.size()) {
        // An unknown name is erased. i is not advanced, so the next entry is checked in the same
        // place.
        const GResourceConfig* resource = getResourceConfig(resources[i].name);
        if (resource == nullptr) {
            resources.eraseAt(i);
            continue;
        }
        // The entry is copied before any append, so it stays usable while the array grows.
        const LocationResource entry = resources[i++];
        forEachVariantSuffix(*resource, [&](const CString& suffix, bool) {
            // At the cap, this resource's remaining variants are dropped. Later entries are still
            // checked, but each stops at once.
            if (resources.size() >= kMaxLocationResources)
                return false;
            LocationResource variant = entry;
            variant.name = withSuffix(entry.name, suffix);
            resources.append(variant);
            return true;
        });
    }
}

/*
 * Puts fake D3DX9 shader functions into the module registry under d3dx9_30.dll for the life of a
 * FakeD3DX9 object, so driver code finds them as if the library were loaded. Each call records a
 * line in the shared runtime, for tests to check. A source containing "error" fails with its own
 * text as the error buffer, and any other source returns a two-word code buffer; compile also
 * returns a constant table that reads the library's constants list. Constant handles are the name
 * strings' own pointers, so those names must stay unchanged while handles are in use.
 */
#include "tests/support/d3d/FakeD3DX9.h"

#include <cstring>

#include "engine/core/Array.h"
#include "engine/video/d3d/D3DX9Library.h"
#include "engine/video/d3d/host/D3DModuleRegistry.h"
#include "engine/video/d3d/host/D3DX9Shader.h"
#include "headless/video/d3d/FakeD3D9Runtime.h"

namespace {

// Owns its bytes and hands out their pointer and size, which stay valid while the buffer lives.
class FakeBuffer : public ID3DXBuffer {
public:
    explicit FakeBuffer(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    void* GetBufferPointer() override { return m_bytes.data(); }
    uint32_t GetBufferSize() override { return uint32_t(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

ID3DXBuffer* textBuffer(const std::string& text) {
    // The copy runs one past the text, taking the terminating null, so the buffer can be read as a
    // C string.
    return new FakeBuffer(std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1));
}

ID3DXBuffer* codeBuffer(uint32_t length) {
    // Two 32-bit words: the source length, then a fixed word; no code is derived from the source.
    std::vector<uint8_t> bytes(sizeof(uint32_t) * 2);
    const uint32_t words[2] = {length, 0x0000FFFFu};
    std::memcpy(bytes.data(), words, sizeof(words));
    return new FakeBuffer(bytes);
}

class FakeConstantTable : public ID3DXConstantTable {
public:
    explicit FakeConstantTable(FakeD3DX9& library) : m_library(library) {}

    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override {
        *desc = D3DXCONSTANTTABLE_DESC();
        // Counts the library's constants at call time, so constants added after compilation show
        // up too.
        desc->Constants = uint32_t(m_library.constants.size());
        return D3D_OK;
    }
    D3DXHANDLE GetConstant(D3DXHANDLE, uint32_t index) override {
        // Indexes past the end give null.
        return index < m_library.constants.size() ? m_library.constants[index].name.c_str()
                                                  : nullptr;
    }
    D3DXHANDLE GetConstantByName(D3DXHANDLE, const char* name) override {
        for (const FakeShaderConstant& constant : m_library.constants) {
            if (constant.name == name)
                return constant.name.c_str();
        }
        return nullptr;
    }
    HRESULT GetConstantDesc(D3DXHANDLE handle, D3DXCONSTANT_DESC* desc, uint32_t* count) override {
        for (const FakeShaderConstant& constant : m_library.constants) {
            // Compares pointers, not text, so only handles from GetConstant or GetConstantByName
            // match; an unknown handle returns D3DERR_INVALIDCALL with desc and count untouched.
            if (constant.name.c_str() == handle) {
                *desc = D3DXCONSTANT_DESC();
                desc->Name = handle;
                desc->RegisterIndex = constant.registerIndex;
                desc->RegisterCount = constant.registerCount;
                *count = 1;
                return D3D_OK;
            }
        }
        return D3DERR_INVALIDCALL;
    }
    HRESULT SetDefaults(IDirect3DDevice9*) override {
        // Only records the call.
        m_library.runtime.record("SetDefaults");
        return D3D_OK;
    }
    HRESULT SetFloatArray(IDirect3DDevice9*, D3DXHANDLE constant, const float*,
                          uint32_t count) override {
        // Records the constant's name and the count; the float values are ignored.
        m_library.runtime.record("SetFloatArray(" + std::string(constant) + ", " +
                                 std::to_string(count) + ")");
        return D3D_OK;
    }

private:
    FakeD3DX9& m_library;
};

HRESULT assemble(void* context, const char* source, uint32_t length, const void*, void*, uint32_t,
                 ID3DXBuffer** shader, ID3DXBuffer** errors) {
    auto* library = static_cast<FakeD3DX9*>(context);
    const std::string text(source, length);
    library->runtime.record("D3DXAssembleShader(" + text + ")");
    // Any source containing "error" fails, returning the source as the error text and leaving
    // shader unset.
    if (text.find("error") != std::string::npos) {
        *errors = textBuffer(text);
        return D3DERR_INVALIDCALL;
    }
    *shader = codeBuffer(length);
    return D3D_OK;
}

HRESULT compile(void* context, const char* source, uint32_t length, const void*, void*,
                const char* entry, const char* profile, uint32_t, ID3DXBuffer** shader,
                ID3DXBuffer** errors, ID3DXConstantTable** table) {
    auto* library = static_cast<FakeD3DX9*>(context);
    const std::string text(source, length);
    // Records the entry and profile rather than the source.
    library->runtime.record("D3DXCompileShader(" + std::string(entry) + ", " +
                            std::string(profile) + ")");
    if (text.find("error") != std::string::npos) {
        *errors = textBuffer(text);
        return D3DERR_INVALIDCALL;
    }
    *shader = codeBuffer(length);
    *table = new FakeConstantTable(*library);
    return D3D_OK;
}

} // namespace

FakeD3DX9::FakeD3DX9(FakeD3D9Runtime& runtime, bool withAssembler, bool withCompiler)
    : runtime(runtime) {
    CArray<D3DModuleExport> exports;
    // Only the chosen functions are exported, each with this as its context, which assemble and
    // compile cast back to the library.
    if (withAssembler)
        exports.append({"D3DXAssembleShader", reinterpret_cast<void (*)()>(&assemble), this});
    if (withCompiler)
        exports.append({"D3DXCompileShader", reinterpret_cast<void (*)()>(&compile), this});
    CD3DModuleRegistry::instance().registerModule("d3dx9_30.dll", exports);
    // Called here after registering and in the destructor after unregistering.
    CD3DX9Library::instance().forget();
}

FakeD3DX9::~FakeD3DX9() {
    CD3DModuleRegistry::instance().unregisterModule("d3dx9_30.dll");
    CD3DX9Library::instance().forget();
}

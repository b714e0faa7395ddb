// VARIANT and BSTR ownership: a cleared variant lets go of what it held.
#include "com/Variant.h"
#include "RecordingObject.h"
#include "com/Dispatch.h"

#include <gtest/gtest.h>

namespace {

TEST(Bstr, KeepsItsLengthWithEmbeddedZeros) {
    const char16_t text[] = u"a\0b";
    BSTR bstr = SysAllocStringLen(text, 3);
    EXPECT_EQ(SysStringLen(bstr), 3u);
    EXPECT_EQ(bstr[3], 0);
    SysFreeString(bstr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

TEST(Variant, ClearReleasesInterfacesAndCopyTakesNewReferences) {
    UnitTests::CallLog log;
    UnitTests::RecordingObject object("doc", log);
    VARIANT original;
    VariantInit(&original);
    original.vt = VT_UNKNOWN;
    original.punkVal = &object;
    object.AddRef();
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &original), S_OK);
    EXPECT_EQ(object.References(), 2u);
    VariantClear(&original);
    VariantClear(&copy);
    EXPECT_EQ(object.References(), 0u);
    EXPECT_EQ(copy.vt, VT_EMPTY);
}

TEST(Variant, CopiedStringsAreIndependent) {
    VARIANT original;
    VariantInit(&original);
    original.vt = VT_BSTR;
    original.bstrVal = SysAllocString(u"about:blank");
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &original), S_OK);
    EXPECT_NE(copy.bstrVal, original.bstrVal);
    VariantClear(&original);
    EXPECT_EQ(std::u16string(copy.bstrVal), u"about:blank");
    VariantClear(&copy);
}

} // namespace

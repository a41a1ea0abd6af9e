/*
 * Checks the resampling kernels against known values, their symmetry around zero, and the lookup
 * that turns a filter id into a kernel and its support. Most slots are table driven: a _data
 * function fills rows of arguments and expected results, and QTest runs the slot of the same name
 * once for each row. The kernels are reached either by name or through the pointer that
 * resamplingFilter() hands back. The class has no members, so a slot takes nothing from the one
 * before it.
 */
#include "resamplingfilter.h"

#include <QtTest>

using KernelFn = float (*)(float, float);
// QTest keeps each table cell as a metatype value, so the function pointer type is declared as one
// before it is used as a column.
Q_DECLARE_METATYPE(KernelFn)

class tst_ResamplingFilter : public QObject
{
    Q_OBJECT
private slots:
    // Rows sit where a kernel changes piece, reaches zero or has a simple closed value. The
    // KernelFn() cast gives the cell the exact type of its column, which QTest checks, and names
    // the two-argument signature.
    void kernelValues_data()
    {
        QTest::addColumn<KernelFn>("kernel");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("support");
        QTest::addColumn<float>("expected");
        QTest::newRow("box-includes-left-edge") << KernelFn(boxKernel) << -0.5f << 0.5f << 1.0f;
        QTest::newRow("box-excludes-right-edge") << KernelFn(boxKernel) << 0.5f << 0.5f << 0.0f;
        QTest::newRow("triangle-zero-at-one") << KernelFn(triangleKernel) << 1.0f << 1.0f << 0.0f;
        QTest::newRow("triangle-half") << KernelFn(triangleKernel) << -0.5f << 1.0f << 0.5f;
        QTest::newRow("hermite-zero-at-minus-one") << KernelFn(hermiteKernel) << -1.0f << 1.0f << 0.0f;
        QTest::newRow("hermite-zero-at-one") << KernelFn(hermiteKernel) << 1.0f << 1.0f << 0.0f;
        QTest::newRow("hanning-cos-pi-at-one") << KernelFn(hanningKernel) << 1.0f << 1.0f << 0.0f;
        QTest::newRow("hanning-range-test-beyond-one") << KernelFn(hanningKernel) << 1.0001f << 1.0f << 0.0f;
        QTest::newRow("hamming-at-zero") << KernelFn(hammingKernel) << 0.0f << 1.0f << 1.0f;
        // A raised cosine does not fall to zero at its edge: 0.54 + 0.46 * cos(pi) = 0.08.
        QTest::newRow("hamming-edge") << KernelFn(hammingKernel) << 1.0f << 1.0f << 0.08f;
        QTest::newRow("blackman-at-zero") << KernelFn(blackmanKernel) << 0.0f << 1.0f << 1.0f;
        QTest::newRow("quadratic-centre") << KernelFn(quadraticKernel) << 0.0f << 1.5f << 0.75f;
        // The outer piece is 0.5 * (|x| - 1.5)^2, so x = 1 gives 0.5 * 0.25 = 0.125.
        QTest::newRow("quadratic-outer-piece") << KernelFn(quadraticKernel) << 1.0f << 1.5f << 0.125f;
        QTest::newRow("mitchell-at-zero-is-8-9") << KernelFn(mitchellKernel) << 0.0f << 2.0f << 0.8888889f;
        // With B = C = 1/3 the value at one is B / 6 = 1/18, and the value at zero is (6 - 2B) / 6
        // = 8/9.
        QTest::newRow("mitchell-at-one") << KernelFn(mitchellKernel) << 1.0f << 2.0f << float(1.0 / 18.0);
        QTest::newRow("mitchell-zero-at-two") << KernelFn(mitchellKernel) << 2.0f << 2.0f << 0.0f;
        QTest::newRow("cubic-at-zero-is-2-3") << KernelFn(cubicKernel) << 0.0f << 2.0f << float(2.0 / 3.0);
        QTest::newRow("cubic-at-one") << KernelFn(cubicKernel) << -1.0f << 2.0f << float(1.0 / 6.0);
        QTest::newRow("catmull-rom-at-zero-is-1") << KernelFn(catmullRomKernel) << 0.0f << 2.0f << 1.0f;
        QTest::newRow("catmull-rom-at-one-is-0") << KernelFn(catmullRomKernel) << 1.0f << 2.0f << 0.0f;
        // Catmull-Rom dips below zero between one and two: -0.5 * 3.375 + 2.5 * 2.25 - 4 * 1.5 + 2
        // = -0.0625.
        QTest::newRow("catmull-rom-negative-lobe") << KernelFn(catmullRomKernel) << 1.5f << 2.0f << -0.0625f;
        QTest::newRow("gaussian-blurry-at-zero") << KernelFn(gaussianBlurryKernel) << 0.0f << 1.25f << 0.7978846f;
        QTest::newRow("gaussian-sharp-at-zero") << KernelFn(gaussianSharpKernel) << 0.0f << 1.0f << 0.3989423f;
        QTest::newRow("lanczos2-zero-at-support") << KernelFn(lanczos2Kernel) << 2.0f << 2.0f << 0.0f;
        QTest::newRow("lanczos3-zero-at-support") << KernelFn(lanczos3Kernel) << 3.0f << 3.0f << 0.0f;
        QTest::newRow("lanczos3-at-zero") << KernelFn(lanczos3Kernel) << 0.0f << 3.0f << 1.0f;
        QTest::newRow("blackman-bessel-at-zero-is-pi-4") << KernelFn(blackmanBesselKernel) << 0.0f << 3.2383f << 0.7853982f;
        QTest::newRow("blackman-bessel-beyond-support") << KernelFn(blackmanBesselKernel) << 3.3f << 3.2383f << 0.0f;
        QTest::newRow("blackman-sinc-at-zero") << KernelFn(blackmanSincKernel) << 0.0f << 4.0f << 1.0f;
        QTest::newRow("blackman-sinc-beyond-support") << KernelFn(blackmanSincKernel) << -4.5f << 4.0f << 0.0f;
    }
    void kernelValues()
    {
        QFETCH(KernelFn, kernel);
        QFETCH(float, x);
        QFETCH(float, support);
        QFETCH(float, expected);
        // The tolerance is absolute because many expected values are zero, where the relative
        // comparison of QCOMPARE would refuse a tiny rounding error. Nine significant digits in
        // the message are enough to identify a float exactly.
        QVERIFY2(std::fabs(kernel(x, support) - expected) < 1e-6f,
                 qPrintable(QString::number(kernel(x, support), 'g', 9)));
    }

    // Covers the ids 1 to 16, with each row named by the filter's own name.
    void kernelsAreEven_data()
    {
        QTest::addColumn<int>("id");
        for (int id = 1; id <= 16; ++id)
            QTest::newRow(qPrintable(resamplingFilterName(id))) << id;
    }
    void kernelsAreEven()
    {
        QFETCH(int, id);
        ResamplingKernel k = nullptr;
        float support = 0;
        // Fills both the kernel and the support it is to be called with, so each filter is sampled
        // with its own width.
        resamplingFilter(id, &k, &support);
        // Box is half-open, so it is even everywhere except at its edge.
        for (float x : {0.1f, 0.3f, 0.7f, 1.3f, 1.9f, 2.6f, 3.1f})
            QVERIFY(std::fabs(k(x, support) - k(-x, support)) < 1e-6f);
    }

    // Both are sampled at 3, well past the supports 1.25 and 1 used in the table above, and must
    // still be positive: the Gaussians do not cut themselves off.
    void gaussiansReachBeyondSupport()
    {
        QVERIFY(gaussianBlurryKernel(3.0f) > 0.0f);
        QVERIFY(gaussianSharpKernel(3.0f) > 0.0f);
    }

    void filterLookup_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<KernelFn>("kernel");
        QTest::addColumn<float>("support");
        QTest::newRow("cubic-id-10") << 10 << KernelFn(cubicKernel) << 2.0f;
        // Ids outside 1 to 16 fall back to the cubic filter, the same pair that id 10 gives.
        QTest::newRow("fallback-id-0") << 0 << KernelFn(cubicKernel) << 2.0f;
        QTest::newRow("fallback-id-17") << 17 << KernelFn(cubicKernel) << 2.0f;
        QTest::newRow("fallback-negative") << -3 << KernelFn(cubicKernel) << 2.0f;
        QTest::newRow("box") << 1 << KernelFn(boxKernel) << 0.5f;
        QTest::newRow("catmull-rom-remap") << 11 << KernelFn(catmullRomKernel) << 2.0f;
        QTest::newRow("mitchell-default") << 12 << KernelFn(mitchellKernel) << 2.0f;
        QTest::newRow("bessel-single-precision-support") << 15 << KernelFn(blackmanBesselKernel) << 3.2383f;
        QTest::newRow("blackman-sinc") << 16 << KernelFn(blackmanSincKernel) << 4.0f;
    }
    void filterLookup()
    {
        QFETCH(int, id);
        QFETCH(KernelFn, kernel);
        QFETCH(float, support);
        ResamplingKernel k = nullptr;
        float s = 0;
        resamplingFilter(id, &k, &s);
        // Compares addresses, so a different function that happened to give similar values would
        // not pass.
        QVERIFY(k == kernel);
        QCOMPARE(s, support);
    }

    void besselJ1Values_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("expected");
        QTest::newRow("zero") << 0.0f << 0.0f;
        QTest::newRow("first-maximum") << 1.8412f << 0.5818652f;
        // J1 is an odd function, so a negative argument must flip the sign of the result.
        QTest::newRow("odd") << -1.0f << -0.4400506f;
        QTest::newRow("asymptotic-range") << 10.0f << 0.04347275f;
    }
    void besselJ1Values()
    {
        QFETCH(float, x);
        QFETCH(float, expected);
        QVERIFY(std::fabs(besselJ1(x) - expected) < 1e-6f);
    }

    // 12 is the id that filterLookup_data maps to mitchellKernel; a change of default or of
    // numbering shows up here.
    void defaultFilterIsMitchell()
    {
        QCOMPARE(currentResamplingFilter(), 12);
    }
};

QTEST_GUILESS_MAIN(tst_ResamplingFilter)
#include "tst_resamplingfilter.moc"

// Binding the compression back end once per process.
#include "Kernels.h"

namespace quorvel {

const TKernels& PortableKernels()
{
    static const TKernels kernels{"portable",
                                  MD5CompressBlocksPortable,
                                  SHA1CompressBlocksPortable,
                                  SHA256CompressBlocksPortable,
                                  SHA512CompressBlocksPortable,
                                  Crc32FoldPortable};
    return kernels;
}

const TKernels& ActiveKernels()
{
    static const TKernels& kernels = PortableKernels();
    return kernels;
}

} // namespace quorvel

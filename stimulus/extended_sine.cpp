// The sine and cosine of SoftExtended as glibc 2.36 computes sinl, cosl and
// sincosl for the x87's long double on x86-64, so that a build without the
// x87 draws the same fins: the same argument reduction and the same
// polynomials and table, every long double step rounded as the x87 rounds
// it, every double step in IEEE double as on x86-64.
//
// Ported from the GNU C Library 2.36, sysdeps/ieee754/ldbl-96/s_sincosl.c,
// e_rem_pio2l.c, k_sinl.c, k_cosl.c and t_sincosl.c (Copyright (C) 1997-2022
// Free Software Foundation, Inc.; Ulrich Drepper, Jakub Jelinek; licensed
// under the GNU Lesser General Public License, version 2.1 or later), and
// sysdeps/ieee754/dbl-64/k_rem_pio2.c (Copyright (C) 1993 by Sun
// Microsystems, Inc.: "Permission to use, copy, modify, and distribute this
// software is freely granted, provided that this notice is preserved."). The
// long double constants are the bits the C compiler gives glibc's decimal
// ones on x86-64; the table of sines and cosines and the digits of 2/pi are
// the values glibc's tables hold (recomputed with 300 and 22,700 bits).
// This file is built with -ffp-contract=off: a fused multiply-add would
// round the double steps differently.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "soft_extended.h"

namespace yabane {
namespace {

using X = SoftExtended;

// Shorthand for the tables below: a constant built from its sign-and-exponent word and its 64-bit
// significand, so each coefficient has exactly the bits written rather than whatever a decimal
// literal would round to.
constexpr X bits(std::uint16_t signExponent, std::uint64_t significand) {
  return X::fromBits(signExponent, significand);
}

// 2/pi in 24-bit digits after the point (glibc's two_over_pi).
constexpr std::int32_t TwoOverPi[] = {
    0xA2F983, 0x6E4E44, 0x1529FC, 0x2757D1, 0xF534DD, 0xC0DB62, 0x95993C, 0x439041,
    0xFE5163, 0xABDEBB, 0xC561B7, 0x246E3A, 0x424DD2, 0xE00649, 0x2EEA09, 0xD1921C,
    0xFE1DEB, 0x1CB129, 0xA73EE8, 0x8235F5, 0x2EBB44, 0x84E99C, 0x7026B4, 0x5F7E41,
    0x3991D6, 0x398353, 0x39F49C, 0x845F8B, 0xBDF928, 0x3B1FF8, 0x97FFDE, 0x05980F,
    0xEF2F11, 0x8B5A0A, 0x6D1F6D, 0x367ECF, 0x27CB09, 0xB74F46, 0x3F669E, 0x5FEA2D,
    0x7527BA, 0xC7EBE5, 0xF17B3D, 0x0739F7, 0x8A5292, 0xEA6BFB, 0x5FB11F, 0x8D5D08,
    0x560330, 0x46FC7B, 0x6BABF0, 0xCFBC20, 0x9AF436, 0x1DA9E3, 0x91615E, 0xE61B08,
    0x659985, 0x5F14A0, 0x68408D, 0xFFD880, 0x4D7327, 0x310606, 0x1556CA, 0x73A8C9,
    0x60E27B, 0xC08C6B, 0x47C419, 0xC367CD, 0xDCE809, 0x2A8359, 0xC4768B, 0x961CA6,
    0xDDAF44, 0xD15719, 0x053EA5, 0xFF0705, 0x3F7E33, 0xE832C2, 0xDE4F98, 0x327DBB,
    0xC33D26, 0xEF6B1E, 0x5EF89F, 0x3A1F35, 0xCAF27F, 0x1D87F1, 0x21907C, 0x7C246A,
    0xFA6ED5, 0x772D30, 0x433B15, 0xC614B5, 0x9D19C3, 0xC2C4AD, 0x414D2C, 0x5D000C,
    0x467D86, 0x2D71E3, 0x9AC69B, 0x006233, 0x7CD2B4, 0x97A7B4, 0xD55537, 0xF63ED7,
    0x1810A3, 0xFC764D, 0x2A9D64, 0xABD770, 0xF87C63, 0x57B07A, 0xE71517, 0x5649C0,
    0xD9D63B, 0x3884A7, 0xCB2324, 0x778AD6, 0x23545A, 0xB91F00, 0x1B0AF1, 0xDFCE19,
    0xFF319F, 0x6A1E66, 0x615799, 0x47FBAC, 0xD87F7E, 0xB76522, 0x89E832, 0x60BFE6,
    0xCDC4EF, 0x09366C, 0xD43F5D, 0xD7DE16, 0xDE3B58, 0x929BDE, 0x2822D2, 0xE88628,
    0x4D58E2, 0x32CAC6, 0x16E308, 0xCB7DE0, 0x50C017, 0xA71DF3, 0x5BE018, 0x34132E,
    0x621283, 0x014883, 0x5B8EF5, 0x7FB0AD, 0xF2E91E, 0x434A48, 0xD36710, 0xD8DDAA,
    0x425FAE, 0xCE616A, 0xA4280A, 0xB499D3, 0xF2A606, 0x7F775C, 0x83C2A3, 0x883C61,
    0x78738A, 0x5A8CAF, 0xBDD76F, 0x63A62D, 0xCBBFF4, 0xEF818D, 0x67C126, 0x45CA55,
    0x36D9CA, 0xD2A828, 0x8D61C2, 0x77C912, 0x142604, 0x9B4612, 0xC459C4, 0x44C5C8,
    0x91B24D, 0xF31700, 0xAD43D4, 0xE54929, 0x10D5FD, 0xFCBE00, 0xCC941E, 0xEECE70,
    0xF53E13, 0x80F1EC, 0xC3E7B3, 0x28F8C7, 0x940593, 0x3E71C1, 0xB3092E, 0xF3450B,
    0x9C1288, 0x7B20AB, 0x9FB52E, 0xC29247, 0x2F327B, 0x6D550C, 0x90A772, 0x1FE76B,
    0x96CB31, 0x4A1679, 0xE27941, 0x89DFF4, 0x9794E8, 0x84E6E2, 0x973199, 0x6BED88,
    0x365F5F, 0x0EFDBB, 0xB49A48, 0x6CA467, 0x427271, 0x325D8D, 0xB8159F, 0x09E5BC,
    0x25318D, 0x3974F7, 0x1C0530, 0x010C0D, 0x68084B, 0x58EE2C, 0x90AA47, 0x02E774,
    0x24D6BD, 0xA67DF7, 0x72486E, 0xEF169F, 0xA6948E, 0xF691B4, 0x5153D1, 0xF20ACF,
    0x339820, 0x7E4BF5, 0x6863B2, 0x5F3EDD, 0x035D40, 0x7F8985, 0x295255, 0xC06437,
    0x10D86D, 0x324832, 0x754C5B, 0xD4714E, 0x6E5445, 0xC1090B, 0x69F52A, 0xD56614,
    0x9D0727, 0x50045D, 0xDB3BB4, 0xC576EA, 0x17F987, 0x7D6B49, 0xBA271D, 0x296996,
    0xACCCC6, 0x5414AD, 0x6AE290, 0x89D988, 0x50722C, 0xBEA404, 0x940777, 0x7030F3,
    0x27FC00, 0xA871EA, 0x49C266, 0x3DE064, 0x83DD97, 0x973FA3, 0xFD9443, 0x8C860D,
    0xDE4131, 0x9D3992, 0x8C70DD, 0xE7B717, 0x3BDF08, 0x2B3715, 0xA0805C, 0x93805A,
    0x921110, 0xD8E80F, 0xAF806C, 0x4BFFDB, 0x0F9038, 0x761859, 0x15A562, 0xBBCB61,
    0xB989C7, 0xBD4010, 0x04F2D2, 0x277549, 0xF6B6EB, 0xBB22DB, 0xAA140A, 0x2F2689,
    0x768364, 0x333B09, 0x1A940E, 0xAA3A51, 0xC2A31D, 0xAEEDAF, 0x12265C, 0x4DC26D,
    0x9C7A2D, 0x9756C0, 0x833F03, 0xF6F009, 0x8C402B, 0x99316D, 0x07B439, 0x15200C,
    0x5BC3D8, 0xC492F5, 0x4BADC6, 0xA5CA4E, 0xCD37A7, 0x36A9E6, 0x9492AB, 0x6842DD,
    0xDE6319, 0xEF8C76, 0x528B68, 0x37DBFC, 0xABA1AE, 0x3115DF, 0xA1AE00, 0xDAFB0C,
    0x664D64, 0xB705ED, 0x306529, 0xBF5657, 0x3AFF47, 0xB9F96A, 0xF3BE75, 0xDF9328,
    0x3080AB, 0xF68C66, 0x15CB04, 0x0622FA, 0x1DE4D9, 0xA4B33D, 0x8F1B57, 0x09CD36,
    0xE9424E, 0xA4BE13, 0xB52333, 0x1AAAF0, 0xA8654F, 0xA5C1D2, 0x0F3F0B, 0xCD785B,
    0x76F923, 0x048B7B, 0x721789, 0x53A6C6, 0xE26E6F, 0x00EBEF, 0x584A9B, 0xB7DAC4,
    0xBA66AA, 0xCFCF76, 0x1D02D1, 0x2DF1B1, 0xC1998C, 0x77ADC3, 0xDA4886, 0xA05DF7,
    0xF480C6, 0x2FF0AC, 0x9AECDD, 0xBC5C3F, 0x6DDED0, 0x1FC790, 0xB6DB2A, 0x3A25A3,
    0x9AAF00, 0x9353AD, 0x0457B6, 0xB42D29, 0x7E804B, 0xA707DA, 0x0EAA76, 0xA1597B,
    0x2A1216, 0x2DB7DC, 0xFDE5FA, 0xFEDB89, 0xFDBE89, 0x6C76E4, 0xFCA906, 0x70803E,
    0x156E85, 0xFF87FD, 0x073E28, 0x336761, 0x86182A, 0xEABD4D, 0xAFE7B3, 0x6E6D8F,
    0x396795, 0x5BBF31, 0x48D784, 0x16DF30, 0x432DC7, 0x356125, 0xCE70C9, 0xB8CB30,
    0xFD6CBF, 0xA200A4, 0xE46C05, 0xA0DD5A, 0x476F21, 0xD21262, 0x845CB9, 0x496170,
    0xE0566B, 0x015299, 0x375550, 0xB7D51E, 0xC4F133, 0x5F6E13, 0xE4305D, 0xA92E85,
    0xC3B21D, 0x3632A1, 0xA4B708, 0xD4B1EA, 0x21F716, 0xE4698F, 0x77FF27, 0x80030C,
    0x2D408D, 0xA0CD4F, 0x99A520, 0xD3A2B3, 0x0A5D2F, 0x42F9B4, 0xCBDA11, 0xD0BE7D,
    0xC1DB9B, 0xBD17AB, 0x81A2CA, 0x5C6A08, 0x17552E, 0x550027, 0xF0147F, 0x8607E1,
    0x640B14, 0x8D4196, 0xDEBE87, 0x2AFDDA, 0xB6256B, 0x34897B, 0xFEF305, 0x9EBFB9,
    0x4F6A68, 0xA82A4A, 0x5AC44F, 0xBCF82D, 0x985AD7, 0x95C7F4, 0x8D4D0D, 0xA63A20,
    0x5F57A4, 0xB13F14, 0x953880, 0x0120CC, 0x86DD71, 0xB6DEC9, 0xF560BF, 0x11654D,
    0x6B0701, 0xACB08C, 0xD0C0B2, 0x485551, 0x0EFB1E, 0xC37295, 0x3B06A3, 0x3540C0,
    0x7BDC06, 0xCC45E0, 0xFA294E, 0xC8CAD6, 0x41F3E8, 0xDE647C, 0xD8649B, 0x31BED9,
    0xC397A4, 0xD45877, 0xC5E369, 0x13DAF0, 0x3C3ABA, 0x461846, 0x5F7555, 0xF5BDD2,
    0xC6926E, 0x5D2EAC, 0xED440E, 0x423E1C, 0x87C461, 0xE9FD29, 0xF3D6E7, 0xCA7C22,
    0x35916F, 0xC5E008, 0x8DD7FF, 0xE26A6E, 0xC6FDB0, 0xC10893, 0x745D7C, 0xB2AD6B,
    0x9D6ECD, 0x7B723E, 0x6A11C6, 0xA9CFF7, 0xDF7329, 0xBAC9B5, 0x5100B7, 0x0DB2E2,
    0x24BA74, 0x607DE5, 0x8AD874, 0x2C150D, 0x0C1881, 0x94667E, 0x162901, 0x767A9F,
    0xBEFDFD, 0xEF4556, 0x367ED9, 0x13D9EC, 0xB9BA8B, 0xFC97C4, 0x27A831, 0xC36EF1,
    0x36C594, 0x56A8D8, 0xB5A8B4, 0x0ECCCF, 0x2D8912, 0x34576F, 0x89562C, 0xE3CE99,
    0xB920D6, 0xAA5E6B, 0x9C2A3E, 0xCC5F11, 0x4A0BFD, 0xFBF4E1, 0x6D3B8E, 0x2C86E2,
    0x84D4E9, 0xA9B4FC, 0xD1EEEF, 0xC9352E, 0x61392F, 0x442138, 0xC8D91B, 0x0AFC81,
    0x6A4AFB, 0xD81C2F, 0x84B453, 0x8C994E, 0xCC2254, 0xDC552A, 0xD6C6C0, 0x96190B,
    0xB8701A, 0x649569, 0x605A26, 0xEE523F, 0x0F117F, 0x11B5F4, 0xF5CBFC, 0x2DBC34,
    0xEEBC34, 0xCC5DE8, 0x605EDD, 0x9B8E67, 0xEF3392, 0xB817C9, 0x9B5861, 0xBC57E1,
    0xC68351, 0x103ED8, 0x4871DD, 0xDD1C2D, 0xA118AF, 0x462C21, 0xD7F359, 0x987AD9,
    0xC0549E, 0xFA864F, 0xFC0656, 0xAE79E5, 0x362289, 0x22AD38, 0xDC9367, 0xAAE855,
    0x382682, 0x9BE7CA, 0xA40D51, 0xB13399, 0x0ED7A9, 0x480569, 0xF0B265, 0xA7887F,
    0x974C88, 0x36D1F9, 0xB39221, 0x4A827B, 0x21CF98, 0xDC9F40, 0x5547DC, 0x3A74E1,
    0x42EB67, 0xDF9DFE, 0x5FD45E, 0xA4677B, 0x7AACBA, 0xA2F655, 0x23882B, 0x55BA41,
    0x086E59, 0x862A21, 0x834739, 0xE6E389, 0xD49EE5, 0x40FB49, 0xE956FF, 0xCA0F1C,
    0x8A59C5, 0x2BFA94, 0xC5C1D3, 0xCFC50F, 0xAE5ADB, 0x86C547, 0x624385, 0x3B8621,
    0x94792C, 0x876110, 0x7B4C2A, 0x1A2C80, 0x12BF43, 0x902688, 0x893C78, 0xE4C4A8,
    0x7BDBE5, 0xC23AC4, 0xEAF426, 0x8A67F7, 0xBF920D, 0x2BA365, 0xB1933D, 0x0B7CBD,
    0xDC51A4, 0x63DD27, 0xDDE169, 0x19949A, 0x9529A8, 0x28CE68, 0xB4ED09, 0x209F44,
    0xCA984E, 0x638270, 0x237C7E, 0x32B90F, 0x8EF5A7, 0xE75614, 0x08F121, 0x2A9DB5,
    0x4D7E6F, 0x5119A5, 0xABF9B5, 0xD6DF82, 0x61DD96, 0x023616, 0x9F3AC4, 0xA1A283,
    0x6DED72, 0x7A8D39, 0xA9B882, 0x5C326B, 0x5B2746, 0xED3400, 0x7700D2, 0x55F4FC,
    0x4D5901, 0x8071E0, 0xE13F89, 0xB295F3, 0x64A8F1, 0xAEA74B, 0x38FC4C, 0xEAB2BB,
    0x47270B, 0xABC3A7, 0x34BA60, 0x52DD34, 0xF8563A, 0xEB7E8A, 0x31BB36, 0x5895B7,
    0x47F7A9, 0x94C3AA, 0xD39225, 0x1E7F3E, 0xD8974E, 0xBBA94F, 0xD8AE01, 0xE661B4,
    0x393D8E, 0xA523AA, 0x33068E, 0x1633B5, 0x3BB188, 0x1D3A9D, 0x4013D0, 0xCC1BE5,
    0xF862E7, 0x3BF28F, 0x39B5BF, 0x0BC235, 0x22747E, 0xA247C0, 0xD52D1F, 0x19ADD3,
    0x9094DF, 0x9311D0, 0xB42B25, 0x496DB2, 0xE264B2, 0x5EF135, 0x3BC6A4, 0x1A4AD0,
    0xAAC92E, 0x64E886, 0x573091, 0x982CFB, 0x311B1A, 0x08728B, 0xBDCEE1, 0x60E142,
    0xEB641D, 0xD0BBA3, 0xE559D4, 0x597B8C, 0x2A4483, 0xF332BA, 0xF84867, 0x2C8D1B,
    0x2FA9B0, 0x50F3DD, 0xF9F573, 0xDB61B4, 0xFE233E, 0x6C41A6, 0xEEA318, 0x775A26,
    0xBC5E5C, 0xCEA708, 0x94DC57, 0xE20196, 0xF1E839, 0xBE4851, 0x5D2D2F, 0x4E9555,
    0xD96EC2, 0xE7D755, 0x6304E0, 0xC02E0E, 0xFC40A0, 0xBBF9B3, 0x7125A7, 0x222DFB,
    0xF619D8, 0x838C1C, 0x6619E6, 0xB20D55, 0xBB5137, 0x79E809, 0xAF9149, 0x0D73DE,
    0x0B0DA5, 0xCE7F58, 0xAC1934, 0x724667, 0x7A1A13, 0x9E26BC, 0x4555E7, 0x585CB5,
    0x711D14, 0x486991, 0x480D60, 0x56ADAB, 0xD62F64, 0x96EE0C, 0x212FF3, 0x5D6D88,
    0xA67684, 0x95651E, 0xAB9E0A, 0x4DDEFE, 0x571010, 0x836A39, 0xF8EA31, 0x9E381D,
    0xEAC8B1, 0xCAC96B, 0x37F21E, 0xD505E9, 0x984743, 0x9FC56C, 0x0331B7, 0x3B8BF8,
    0x86E56A, 0x8DC343, 0x6230E7, 0x93CFD5, 0x6A8F2D, 0x733005, 0x1AF021, 0xA09FCB,
    0x7415A1, 0xD56B23, 0x6FF725, 0x2F4BC7, 0xB8A591, 0x7FAC59, 0x5C55DE, 0x212C38,
    0xB13296, 0x5CFF50, 0x366262, 0xFA7B16, 0xF4D9A6, 0x2ACFE7, 0xF07403, 0xD4D604,
    0x6FD916, 0x31B1BF, 0xCBB450, 0x5BD7C8, 0x0CE194, 0x6BD643, 0x4FD91C, 0xDF4543,
    0x5F3453, 0xE2B5AA, 0xC9AEC8, 0x131485, 0xF9D2BF, 0xBADB9E, 0x76F5B9, 0xAF15CF,
    0xCA3182, 0x14B56D, 0xE9FE4D, 0x50FC35, 0xF5AED5, 0xA2D0C1, 0xC96057, 0x192EB6,
    0xE91D92, 0x07D144, 0xAEA3C6, 0x343566, 0x26D5B4, 0x3161E2, 0x37F1A2, 0x209EFF,
    0x958E23, 0x493798, 0x35F4A6, 0x4BDC02, 0xC2BE13, 0xBE80A0, 0x0B72A3, 0x115C5F,
    0x1E1BD1, 0x0DB4D3, 0x869E85, 0x96976B, 0x2AC91F, 0x8A26C2, 0x3070F0, 0x041412,
    0xFC9FA5, 0xF72A38, 0x9C6878, 0xE2AA76, 0x50CFE1, 0x559274, 0x934E38, 0x0A92F7,
    0x5533F0, 0xA63DB4, 0x399971, 0xE2B755, 0xA98A7C, 0x008F19, 0xAC54D2, 0x2EA0B4,
    0xF5F3E0, 0x60C849, 0xFFD269, 0xAE52CE, 0x7A5FDD, 0xE9CE06, 0xFB0AE8, 0xA50CCE,
    0xEA9D3E, 0x3766DD, 0xB834F5, 0x0DA090, 0x846F88, 0x4AE3D5, 0x099A03, 0x2EAE2D,
    0xFCB40A, 0xFB9B33, 0xE281DD, 0x1B16BA, 0xD8C0AF, 0xD96B97, 0xB52DC9, 0x9C277F,
    0x5951D5, 0x21CCD6, 0xB6496B, 0x584562, 0xB3BAF2, 0xA1A5C4, 0x7CA2CF, 0xA9B93D,
    0x7B7B89, 0x483D38,
};

// __kernel_rem_pio2 for three 24-bit pieces x (x[0]'s lowest bit weighing
// 2^e0) and 64-bit precision, in double: y[0] + y[1] = the piece's
// remainder by pi/2, the quotient's last three bits returned.
int remainderByHalfPi(const double x[3], double y[2], int e0) {
  // jx + 1 = 3 is the count of pieces in x. jk + 1 = 5 is the count of products q formed before
  // the first distillation. jp + 1 = 5 is the count of pieces of PIo2 multiplied into the result
  // at the end.
  constexpr int jk = 4, jp = 4, jx = 2;  // init_jk[2]; nx - 1
  // Each piece of pi/2 carries no more significant bits than a 24-bit digit, so its product with a
  // digit of q (a 24-bit integer times a power of two) is exact in double, and only the sums
  // round.
  constexpr double PIo2[] = {
      0x1.921fb40000000p+0,  0x1.4442d00000000p-24, 0x1.8469880000000p-48, 0x1.8cc5160000000p-72,
      0x1.01b8380000000p-96, 0x1.a252040000000p-120, 0x1.3822280000000p-145, 0x1.9f31d00000000p-169,
  };
  // 2^24 and 2^-24 split a double into a 24-bit digit and the carry above it, and step the weight
  // of one digit to the next.
  constexpr double two24 = 0x1p24, twon24 = 0x1p-24;
  // Zero-initialised work space: iq holds the 24-bit digits of the product, lowest first; q and fq
  // hold the double sums; f holds the digits of 2/pi in use. Twenty entries bound how far jz may
  // grow when more digits are fetched.
  std::int32_t iq[20] = {};
  double f[20] = {}, fq[20] = {}, q[20] = {};

  // jv picks the first digit of 2/pi whose product with x still reaches the quotient bits that are
  // kept. q0 is then the power of two that scales the distilled top sum. For x near pi/2 (j0 = 0,
  // e0 = -23): jv = max(0, -26 / 24) = max(0, -1) = 0, and q0 = -23 - 24 = -47.
  const int jv = std::max(0, (e0 - 3) / 24);
  int q0 = e0 - 24 * (jv + 1);
  // f[i] is digit jv - jx + i of 2/pi, or zero where that index falls below 0. With jv = 0, f[0]
  // and f[1] are zero and f[2..6] are the first five digits.
  for (int i = 0, j = jv - jx; i <= jx + jk; ++i, ++j) f[i] = j < 0 ? 0.0 : static_cast<double>(TwoOverPi[j]);
  // q[i] sums x[j] * f[jx + i - j] over the three pieces, one column of the schoolbook product of
  // x and 2/pi. Each product of two 24-bit integers is exact, and three of them stay below 2^53,
  // so each q[i] is exact.
  for (int i = 0; i <= jk; ++i) {
    double fw = 0.0;
    for (int j = 0; j <= jx; ++j) fw += x[j] * f[jx + i - j];
    q[i] = fw;
  }

  // jz is the index of the highest q in use; the digits distilled from q[0..jz] fill iq[0..jz-1].
  // n gathers the quotient, and ih marks whether the fraction reached a half.
  int jz = jk, n = 0, ih = 0;
  double z = 0;
  // Repeats only when the fraction came out zero in every digit examined; each pass appends more
  // digits of 2/pi.
  for (;;) {
    // Distil q into 24-bit integers iq, in reverse.
    z = q[jz];
    // Walks from q[jz] down. The part above 2^24 (fw, truncated toward zero by the int cast) is
    // carried into the next lower q, and the low 24 bits are kept as a digit. z ends as q[0] plus
    // its carry, the top of the product.
    for (int i = 0, j = jz; j > 0; ++i, --j) {
      const double fw = static_cast<double>(static_cast<std::int32_t>(twon24 * z));
      iq[i] = static_cast<std::int32_t>(z - two24 * fw);
      z = q[j - 1] + fw;
    }
    // Scaling by 2^q0 puts the units of the quotient at z's binary point.
    z = std::scalbn(z, q0);
    // Subtracting 8 times floor(z / 8) keeps z in 0..8, since only the quotient's last three bits
    // are returned.
    z -= 8.0 * std::floor(z * 0.125);
    // n takes z's integer part, and z keeps the fraction.
    n = static_cast<std::int32_t>(z);
    z -= static_cast<double>(n);
    ih = 0;
    // With q0 > 0 the top digit iq[jz-1] still holds q0 bits of the integer part. They are added
    // to n and cleared, and ih becomes the top remaining bit, the half bit of the fraction. For
    // example, with q0 = 2 a shift of 22 moves two bits into n, and a shift of 21 reads the next
    // bit.
    if (q0 > 0) {
      const std::int32_t i = iq[jz - 1] >> (24 - q0);
      n += i;
      iq[jz - 1] -= i << (24 - q0);
      ih = iq[jz - 1] >> (23 - q0);
    } else if (q0 == 0) {
      // With q0 == 0 the top digit is all fraction, and its top bit (bit 23) is the half bit.
      ih = iq[jz - 1] >> 23;
    } else if (z >= 0.5) {
      ih = 2;
    }
    // The quotient goes up by one, and the digits are replaced by their complement. The lowest
    // nonzero digit j becomes 2^24 - j, each digit above it becomes 2^24 - 1 - j, and zeros below
    // it stay zero. Digits 0, 5, 7 (lowest first) become 0, 0xFFFFFB, 0xFFFFF8. carry records that
    // some digit was nonzero.
    if (ih > 0) {  // the fraction is a half or more: take 1 - q
      n += 1;
      int carry = 0;
      for (int i = 0; i < jz; ++i) {
        const std::int32_t j = iq[i];
        if (carry == 0) {
          if (j != 0) {
            carry = 1;
            iq[i] = 0x1000000 - j;
          }
        } else {
          iq[i] = 0xffffff - j;
        }
      }
      // For q0 of 1 or 2 the complement also set the integer bits at the top of iq[jz-1]; the
      // masks keep only its 23 or 22 fraction bits.
      if (q0 == 1) iq[jz - 1] &= 0x7fffff;
      if (q0 == 2) iq[jz - 1] &= 0x3fffff;
      // When z holds the fraction it becomes 1 - z. If the digits were complemented, they now
      // stand for 2^q0 minus their old value below z, so that 2^q0 is taken back from z.
      if (ih == 2) {
        z = 1.0 - z;
        if (carry != 0) z -= std::scalbn(1.0, q0);
      }
    }
    // A nonzero z means the fraction has bits enough, and the loop stops.
    if (z != 0.0) break;
    // Otherwise j ORs the digits from index jk up. A nonzero one also ends the loop, and it
    // guarantees that the zero-digit chop below stops at or above index jk.
    std::int32_t j = 0;
    for (int i = jz - 1; i >= jk; --i) j |= iq[i];
    if (j != 0) break;
    // Too few digits: take as many more of 2/pi as the zeros at the end.
    int k = 1;
    while (iq[jk - k] == 0) ++k;
    // Appends the next k digits of 2/pi to f and forms the new columns q[jz+1..jz+k] the same way
    // as the first five, so the next pass distils k more digits.
    for (int i = jz + 1; i <= jz + k; ++i) {
      f[jx + i] = static_cast<double>(TwoOverPi[jv + i]);
      double fw = 0.0;
      for (int j2 = 0; j2 <= jx; ++j2) fw += x[j2] * f[jx + i - j2];
      q[i] = fw;
    }
    jz += k;
  }

  // A zero z leaves the fraction wholly in the digits. The integer-holding top digit is dropped,
  // then any leading zero digits after it, each step lowering q0 by 24 so that 2^q0 stays the
  // weight of iq[jz]'s lowest bit.
  if (z == 0.0) {  // chop off zero digits
    jz -= 1;
    q0 -= 24;
    while (iq[jz] == 0) {
      jz--;
      q0 -= 24;
    }
  } else {  // z into 24-bit digits if need be
    // A nonzero z is brought back to the scale of a digit. At 2^24 or more it is split into two
    // digits, iq[jz] low and iq[jz+1] high, and q0 grows by 24 for the new top.
    z = std::scalbn(z, -q0);
    if (z >= two24) {
      const double fw = static_cast<double>(static_cast<std::int32_t>(twon24 * z));
      iq[jz] = static_cast<std::int32_t>(z - two24 * fw);
      jz += 1;
      q0 += 24;
      iq[jz] = static_cast<std::int32_t>(fw);
    } else {
      iq[jz] = static_cast<std::int32_t>(z);
    }
  }

  // q[i] becomes digit iq[i] times its weight: 2^q0 for the top digit iq[jz], and a factor of
  // 2^-24 less for each digit below.
  double fw = std::scalbn(1.0, q0);
  for (int i = jz; i >= 0; --i) {
    q[i] = fw * static_cast<double>(iq[i]);
    fw *= twon24;
  }
  // fq[jz - i] sums PIo2[k] * q[i + k] over at most jp + 1 terms and no further than the top
  // digit: the fraction times pi/2, column by column. fq[0] comes from the top digit and is the
  // largest.
  for (int i = jz; i >= 0; --i) {  // PIo2[0..jp] * q[jz..0]
    fw = 0.0;
    for (int k = 0; k <= jp && k <= jz - i; ++k) fw += PIo2[k] * q[i + k];
    fq[jz - i] = fw;
  }
  // Summing from the smallest fq up loses the least; the result is the remainder rounded to
  // double.
  double fv = 0.0;
  for (int i = jz; i >= 0; --i) fv = fv + fq[i];
  // ih > 0 means the fraction taken was 1 minus the true one, so the remainder is negative.
  y[0] = ih == 0 ? fv : -fv;
  // Recovers what the rounded sum left out: fq[0] minus fv, plus the remaining fq, in this order
  // so the difference is the rounding error of fv.
  fv = fq[0] - fv;
  for (int i = 1; i <= jz; ++i) fv = fv + fq[i];
  y[1] = ih == 0 ? fv : -fv;
  // Only the last three bits of the quotient are kept; the caller's callers use the last two for
  // the quadrant.
  return n & 7;
}

// __ieee754_rem_pio2l: x - n * pi/2 as y[0] + y[1], n's last bits returned,
// for |x| above pi/4.
int remainderByHalfPi(X x, X y[2]) {
  // j0 is the unbiased exponent, so 2^j0 <= |x| < 2^(j0+1); the 0x3FFF bias and the sign bit at
  // 0x8000 are those of the x87 extended format.
  const int biased = x.signExponent() & 0x7FFF;
  const bool negative = (x.signExponent() & 0x8000) != 0;
  const int j0 = biased - 0x3FFF;
  // Such small arguments pass through unreduced, with a zero rest and quotient 0.
  if (j0 < -1) {  // |x| < pi/4
    y[0] = x;
    y[1] = 0;
    return 0;
  }
  // The significand's top bit weighs 2^j0, so the lowest bit of tx[0] (bit 40 of m) weighs 2^(j0 -
  // 23), the e0 passed below. The third piece has only 16 significand bits, shifted up by 8 to
  // fill a digit.
  const std::uint64_t m = x.significand();
  // The 64 bits of the significand as three 24-bit integers.
  const double tx[3] = {static_cast<double>(m >> 40), static_cast<double>((m >> 16) & 0xffffff),
                        static_cast<double>((m << 8) & 0xffffff)};
  double ty[2];
  // The pieces are integers below 2^24, so the reduction works on x's exact value.
  const int n = remainderByHalfPi(tx, ty, j0 - 23);
  // y[0] is the double pair rounded to extended precision, and y[1] recovers the part of ty[1]
  // that this rounding dropped, so the kernels see the reduction's full precision.
  if (!negative) {
    y[0] = X(ty[0]) + X(ty[1]);
    y[1] = X(ty[1]) - (y[0] - X(ty[0]));
    return n;
  }
  // A negative x reduces as its magnitude, with the remainder and quotient negated. -n & 3 still
  // selects the right quadrant: n = 1 gives -1, whose last two bits are 3.
  y[0] = -(X(ty[0]) + X(ty[1]));
  y[1] = X(-ty[1]) - (y[0] + X(ty[0]));
  return -n;
}

// c[0] + z * (c[1] + z * (... + z * c[n-1])), each step rounded.
template <std::size_t N>
X horner(X z, const std::array<X, N>& c) {
  // Starts from the highest coefficient and folds in the lower ones. The loop runs i = N-2 down to
  // 0, so for N = 2 the result is c[0] + z * c[1], and each step rounds in extended precision.
  X sum = c[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) sum = c[i] + z * sum;
  return sum;
}

// The value 1 in extended precision, returned or added by the cosine kernel.
constexpr X One = 1;
// sin x ~ x + x^3 (SIN1 + ... + SIN8 x^14) on 0..0.1484375
constexpr std::array<X, 8> Sin = {
    bits(0xBFFC, 0xAAAAAAAAAAAAAAAB), bits(0x3FF8, 0x8888888888888889), bits(0xBFF2, 0xD00D00D00D00D00D),
    bits(0x3FEC, 0xB8EF1D2AB6399C7D), bits(0xBFE5, 0xD7322B3FAA270B64), bits(0x3FDE, 0xB092309D408A402A),
    bits(0xBFD6, 0xD73F9EAD779863DE), bits(0x3FCE, 0xCA8808AD55FC3D67)};
// cos x ~ 1 + x^2 (COS1 + ... + COS8 x^14) on 0..0.1484375
constexpr std::array<X, 8> Cos = {
    bits(0xBFFE, 0x8000000000000000), bits(0x3FFA, 0xAAAAAAAAAAAAAAAB), bits(0xBFF5, 0xB60B60B60B60B60B),
    bits(0x3FEF, 0xD00D00D00D00D00D), bits(0xBFE9, 0x93F27DBBC4FAD541), bits(0x3FE2, 0x8F76C77FC40E8F49),
    bits(0xBFDA, 0xC9CBA4B49154B00F), bits(0x3FD2, 0xD72FC0CBE5E6E57C)};
// sin x ~ x (1 + x^2 (SSIN1 + ... + SSIN5 x^8)) on 0..1/256, the 1 first
constexpr std::array<X, 6> SmallSin = {
    X::fromBits(0x3FFF, 0x8000000000000000), bits(0xBFFC, 0xAAAAAAAAAAAAAAAB), bits(0x3FF8, 0x8888888888888889),
    bits(0xBFF2, 0xD00D00D00D00D00D), bits(0x3FEC, 0xB8EF1D2AB6320635), bits(0xBFE5, 0xD73227748623EE39)};
// cos x - 1 ~ x^2 (SCOS1 + ... + SCOS5 x^8) on 0..1/256
constexpr std::array<X, 5> SmallCos = {
    bits(0xBFFE, 0x8000000000000000), bits(0x3FFA, 0xAAAAAAAAAAAAAAAB), bits(0xBFF5, 0xB60B60B60B60B60B),
    bits(0x3FEF, 0xD00D00D00CF7016E), bits(0xBFE9, 0x93F27AEE731BE586)};

// cos h, its rest, sin h and its rest for h = 0.1484375 + i/128, i = 0..82
// (glibc's __sincosl_table).
constexpr X SinCosTable[83][4] = {
    // 0.1484375 + 0/128
    {bits(0x3FFE, 0xFD2F5320E1B79021), bits(0xBFBD, 0xC9644BA0CE10C6AB), bits(0x3FFC, 0x977142F255C47436), bits(0x3FBB, 0xBC3E8847EA1C67AD)},
    // 0.1484375 + 1/128
    {bits(0x3FFE, 0xFCE1A053E621438B), bits(0x3FBD, 0xDAC18EDD188B7E15), bits(0x3FFC, 0x9F598962EB365A90), bits(0xBFBB, 0xA665264D1BC1535E)},
    // 0.1484375 + 2/128
    {bits(0x3FFE, 0xFC8FFA01BA680741), bits(0x3FBD, 0xFC0B2C561B3FBE40), bits(0x3FFC, 0xA73F526E2F93D995), bits(0xBFBB, 0xC49AA7F1A07DECB6)},
    // 0.1484375 + 3/128
    {bits(0x3FFE, 0xFC3A6170F767AC73), bits(0x3FBD, 0xBAC7B3353A873C3B), bits(0x3FFC, 0xAF227E7D09379521), bits(0x3FBB, 0xEF3E701D928A4A96)},
    // 0.1484375 + 4/128
    {bits(0x3FFE, 0xFBE0D7F7FEF11E71), bits(0xBFBD, 0xAB788EA81612B750), bits(0x3FFC, 0xB702EE02D26A5FFF), bits(0xBFBA, 0xCB1722E072462085)},
    // 0.1484375 + 5/128
    {bits(0x3FFE, 0xFB835EFCF670DD2D), bits(0xBFBB, 0xC80C36DCB408AF61), bits(0x3FFC, 0xBEE0817DD795A8AD), bits(0x3FBB, 0xB50E23C97C2B12C4)},
    // 0.1484375 + 6/128
    {bits(0x3FFE, 0xFB21F7F5C156696B), bits(0x3FB6, 0xAC1FE28AC5FD7667), bits(0x3FFC, 0xC6BB1977D54A1DBE), bits(0x3FB8, 0xBB3A688D59C4C91C)},
    // 0.1484375 + 7/128
    {bits(0x3FFE, 0xFABCA467FB3CB8F2), bits(0xBFBC, 0xBE583F89C5731487), bits(0x3FFC, 0xCE9296867618919C), bits(0x3FBB, 0x87B016226FA7D28A)},
    // 0.1484375 + 8/128
    {bits(0x3FFE, 0xFA5365E8F1D3CA28), bits(0xBFBD, 0x83C494512A3364D0), bits(0x3FFC, 0xD666D94BD03B2667), bits(0x3FBB, 0xF895052642B0EF0B)},
    // 0.1484375 + 9/128
    {bits(0x3FFE, 0xF9E63E1D9E8B6F6F), bits(0x3FBC, 0xB8A5AEB96D7B6704), bits(0x3FFC, 0xDE37C276E30CCB38), bits(0x3FBA, 0xD2B53D865582E452)},
    // 0.1484375 + 10/128
    {bits(0x3FFE, 0xF9752EBA9FFF6B99), bits(0xBFBD, 0xF7A82A4A9F56AD9A), bits(0x3FFC, 0xE60532C4144D14F3), bits(0xBFB9, 0xD09BC87C6B2B990A)},
    // 0.1484375 + 11/128
    {bits(0x3FFE, 0xF90039843324F9B9), bits(0x3FBD, 0x8082D833096D97DA), bits(0x3FFC, 0xEDCF0AFDAD2E7D9A), bits(0x3FBA, 0xEF9499C81F0D9651)},
    // 0.1484375 + 12/128
    {bits(0x3FFE, 0xF887604E2C39DBB2), bits(0x3FBA, 0xE4EC5825059A78A0), bits(0x3FFC, 0xF5952BFC572D15E8), bits(0x3FBA, 0xFCA854698ABA3304)},
    // 0.1484375 + 13/128
    {bits(0x3FFE, 0xF80AA4FBEF750BA8), bits(0xBFBD, 0xF859868D40D60EB8), bits(0x3FFC, 0xFD5776A798ABB5D4), bits(0x3FBB, 0x9DEBDC7351E8B1AF)},
    // 0.1484375 + 14/128
    {bits(0x3FFE, 0xF78A098069792DAB), bits(0xBFBD, 0x86C237B4DC9074B3), bits(0x3FFD, 0x828AE5FB28AADCC9), bits(0xBFBA, 0xC29DFD8EC7722B84)},
    // 0.1484375 + 15/128
    {bits(0x3FFE, 0xF7058FDE0788DFC8), bits(0x3FB9, 0xB71FD10F13C9E84A), bits(0x3FFD, 0x866806779B21ACC1), bits(0xBFBC, 0xC28324F8AD1EEEB9)},
    // 0.1484375 + 16/128
    {bits(0x3FFE, 0xF67D3A26AF7D07AA), bits(0x3FBD, 0x97ADA855F1800D00), bits(0x3FFD, 0x8A430D54A6EF5641), bits(0x3FBC, 0xEFC9493D4B8E81AA)},
    // 0.1484375 + 17/128
    {bits(0x3FFE, 0xF5F10A7BB77D3DFA), bits(0x3FBA, 0xC1DA8B5784278328), bits(0x3FFD, 0x8E1BEB2635C3B28C), bits(0x3FB9, 0xEDFC1B9FE8FFC637)},
    // 0.1484375 + 18/128
    {bits(0x3FFE, 0xF561030DDD7A7896), bits(0x3FBA, 0xEA9F4A32C6521555), bits(0x3FFD, 0x91F29088D579AD62), bits(0xBFBA, 0x80334EFF185E4D91)},
    // 0.1484375 + 19/128
    {bits(0x3FFE, 0xF4CD261D3E6C15BB), bits(0x3FBC, 0xDA721D618C34AB00), bits(0x3FFD, 0x95C6EE21F5A4F915), bits(0x3FBC, 0xA7133E5B00D466E7)},
    // 0.1484375 + 20/128
    {bits(0x3FFE, 0xF43575F94D4F6B27), bits(0x3FBC, 0xBD7EDDAC534A992B), bits(0x3FFD, 0x9998F4A024FC3BC2), bits(0xBFBC, 0xD252FCF3F4E6B821)},
    // 0.1484375 + 21/128
    {bits(0x3FFE, 0xF399F500C9E9FD38), bits(0xBFBD, 0xA2CD51B384A8EF12), bits(0x3FFD, 0x9D6894BB4E9EC004), bits(0x3FB9, 0xF554121E0E69C511)},
    // 0.1484375 + 22/128
    {bits(0x3FFE, 0xF2FAA5A1B74E82FD), bits(0x3FBD, 0xC3F40BF22EE701D2), bits(0x3FFD, 0xA135BF34F734B41F), bits(0xBFBB, 0xE3AB82E2CFAF335F)},
    // 0.1484375 + 23/128
    {bits(0x3FFE, 0xF2578A595224DD2E), bits(0x3FBD, 0xD7F45D65F3398CEA), bits(0x3FFD, 0xA50064D879E90304), bits(0x3FBC, 0xEE9AEC23AB20B082)},
    // 0.1484375 + 24/128
    {bits(0x3FFE, 0xF1B0A5B406B526D9), bits(0xBFBD, 0xF275402A46E5E467), bits(0x3FFD, 0xA8C8767B453BD367), bits(0xBFBC, 0xA3AA8443C3334130)},
    // 0.1484375 + 25/128
    {bits(0x3FFE, 0xF105FA4D66B607A6), bits(0x3FBD, 0xFA89C084E4A40887), bits(0x3FFD, 0xAC8DE4FD17ACB97C), bits(0x3FBC, 0xE97587FC195C8A44)},
    // 0.1484375 + 26/128
    {bits(0x3FFE, 0xF0578AD01EDE7080), bits(0xBFBD, 0xB8C7EC4728CF6A02), bits(0x3FFD, 0xB050A1483C3BA8D9), bits(0xBFB6, 0x9FD15DBB32444032)},
    // 0.1484375 + 27/128
    {bits(0x3FFE, 0xEFA559F5EC3AEC3A), bits(0x3FBD, 0x9D6066324F145A84), bits(0x3FFD, 0xB4109C51C6BFB44F), bits(0xBFBA, 0x9202444AACE28B31)},
    // 0.1484375 + 28/128
    {bits(0x3FFE, 0xEEEF6A879146AF0C), bits(0xBFB9, 0xC8D42BA2BEA7E584), bits(0x3FFD, 0xB7CDC719D012AA85), bits(0x3FBC, 0xF053BA76834D9210)},
    // 0.1484375 + 29/128
    {bits(0x3FFE, 0xEE35BF5CCAC89053), bits(0xBFBC, 0xC9B889232CB16E07), bits(0x3FFD, 0xBB8812ABB2109E91), bits(0x3FBC, 0xA519D68926379761)},
    // 0.1484375 + 30/128
    {bits(0x3FFE, 0xED785B5C44741B45), bits(0xBFBD, 0xD8752868C598EBD6), bits(0x3FFD, 0xBF3F701E436A6C94), bits(0xBFBC, 0xEF36AFD6BC774EB4)},
    // 0.1484375 + 31/128
    {bits(0x3FFE, 0xECB7417B8D4EE3FF), bits(0xBFBC, 0xF21516FE3156DC38), bits(0x3FFD, 0xC2F3D094134A4B15), bits(0xBFBC, 0xFC592814C7F06B68)},
    // 0.1484375 + 32/128
    {bits(0x3FFE, 0xEBF274BF0BDA4F62), bits(0x3FBD, 0x88FCAD4126C4CF32), bits(0x3FFD, 0xC6A5253BA4C97A89), bits(0x3FBC, 0x80BA9D98C9762AA3)},
    // 0.1484375 + 33/128
    {bits(0x3FFE, 0xEB29F839F201FD14), bits(0xBFBD, 0x8D90D2FB0DD2B0E2), bits(0x3FFD, 0xCA535F4FAA36252C), bits(0x3FBC, 0xC7B065F02A102847)},
    // 0.1484375 + 34/128
    {bits(0x3FFE, 0xEA5DCF0E30CF03E7), bits(0xBFBD, 0xD1221E9C27B35D41), bits(0x3FFD, 0xCDFE701740288214), bits(0xBFBB, 0xE32E6FA7AE02D015)},
    // 0.1484375 + 35/128
    {bits(0x3FFE, 0xE98DFC6C6BE031E6), bits(0x3FBA, 0xDD3089CBDD18A75B), bits(0x3FFD, 0xD1A648E628664F2E), bits(0x3FBC, 0xEF1C4AF313337712)},
    // 0.1484375 + 36/128
    {bits(0x3FFE, 0xE8BA8393ECA7821B), bits(0xBFBD, 0xB5384F96DC93DFDD), bits(0x3FFD, 0xD54ADB1D0493B69D), bits(0x3FBC, 0xD829D87F8FE79567)},
    // 0.1484375 + 37/128
    {bits(0x3FFE, 0xE7E367D2956CFB17), bits(0xBFBD, 0x92ABDC357CC65FF5), bits(0x3FFD, 0xD8EC182990B0B4A4), bits(0xBFBC, 0x90B2E67D464EB54E)},
    // 0.1484375 + 38/128
    {bits(0x3FFE, 0xE708AC84D4172A3E), bits(0x3FBC, 0x9CDD98884D0A7850), bits(0x3FFD, 0xDC89F186DD621439), bits(0xBFBA, 0xAD2F6C3FF0B2B846)},
    // 0.1484375 + 39/128
    {bits(0x3FFE, 0xE62A551594B970A7), bits(0x3FBD, 0xE162BA83A981C908), bits(0x3FFD, 0xE02458BD8A05191A), bits(0xBFB6, 0xCC540B02CBF333C8)},
    // 0.1484375 + 40/128
    {bits(0x3FFE, 0xE54864FE33E8575D), bits(0xBFBD, 0xA81485E3461C9CAF), bits(0x3FFD, 0xE3BB3F63FE8CEF0A), bits(0x3FBC, 0xEB2E5C2A7D9CA71C)},
    // 0.1484375 + 41/128
    {bits(0x3FFE, 0xE462DFC670D421AB), bits(0x3FBC, 0xF468564048A3C51B), bits(0x3FFD, 0xE74E971EA528F6D0), bits(0x3FBB, 0xDD7B494759FD810C)},
    // 0.1484375 + 42/128
    {bits(0x3FFE, 0xE379C9045F29D518), bits(0xBFBC, 0xEDFDD56DA0F7EA13), bits(0x3FFD, 0xEADE51A023B30A51), bits(0x3FBC, 0x9129D7F0A71DE6F6)},
    // 0.1484375 + 43/128
    {bits(0x3FFE, 0xE28D245C58BAEF72), bits(0x3FBC, 0x89788CAAF000F10E), bits(0x3FFD, 0xEE6A60A994E4D21B), bits(0xBFBC, 0xCE47A38099865318)},
    // 0.1484375 + 44/128
    {bits(0x3FFE, 0xE19CF580EEEC046B), bits(0xBFBD, 0xBD7BA0B16FF02621), bits(0x3FFD, 0xF1F2B60AC153477B), bits(0xBFBB, 0x9042133F11E39CF7)},
    // 0.1484375 + 45/128
    {bits(0x3FFE, 0xE0A94032DBEA7CEE), bits(0xBFBD, 0x8444C4BA0A0A4CF5), bits(0x3FFD, 0xF57743A2582F7F44), bits(0xBFBC, 0x9B43C9B027C8499A)},
    // 0.1484375 + 46/128
    {bits(0x3FFE, 0xDFB20840F3A9B36F), bits(0x3FBD, 0xF5C58A2A6851216C), bits(0x3FFD, 0xF8F7FB5E27CBDA2E), bits(0x3FBC, 0x84BE29D496FEC44F)},
    // 0.1484375 + 47/128
    {bits(0x3FFE, 0xDEB7518814A7A932), bits(0xBFBD, 0x8866EE7DEC657C76), bits(0x3FFD, 0xFC74CF3B55E4B8CF), bits(0xBFBB, 0xD5EA1A5FEB97B4DF)},
    // 0.1484375 + 48/128
    {bits(0x3FFE, 0xDDB91FF318799173), bits(0xBFBD, 0x85B75A5EB8EEC15D), bits(0x3FFD, 0xFFEDB14697ABD1F5), bits(0xBFBC, 0xACDA2DF492BA9884)},
    // 0.1484375 + 49/128
    {bits(0x3FFE, 0xDCB7777AC4207051), bits(0x3FBD, 0xD1E63C7D6F019D39), bits(0x3FFE, 0x81B149CE34CAA5A5), bits(0xBFBB, 0xCD78397B01594AAC)},
    // 0.1484375 + 50/128
    {bits(0x3FFE, 0xDBB25C25B8260C15), bits(0xBFBA, 0x91843671366E48F4), bits(0x3FFE, 0x8369B434A372DA7F), bits(0xBFBD, 0x946EB1C039263C3F)},
    // 0.1484375 + 51/128
    {bits(0x3FFE, 0xDAA9D20860827064), bits(0xBFB8, 0x86B8FD85EA859B34), bits(0x3FFE, 0x852010F4F0800521), bits(0x3FBC, 0xDE2F6375851D4F42)},
    // 0.1484375 + 52/128
    {bits(0x3FFE, 0xD99DDD44E44A43D5), bits(0xBFBC, 0xAD717049AB7EFBE4), bits(0x3FFE, 0x86D45935AB396CB5), bits(0xBFBB, 0xDEF0BEE908D58655)},
    // 0.1484375 + 53/128
    {bits(0x3FFE, 0xD88E820B1526311E), bits(0xBFBC, 0xAA78410FCF9596B2), bits(0x3FFE, 0x88868625B4E1DBB2), bits(0x3FBC, 0xC4CC404CC08949C8)},
    // 0.1484375 + 54/128
    {bits(0x3FFE, 0xD77BC4985E93A608), bits(0xBFBC, 0xD89E5D1BE510E510), bits(0x3FFE, 0x8A3690FC5BFC11C0), bits(0xBFBD, 0xD5943B18CAF5DA17)},
    // 0.1484375 + 55/128
    {bits(0x3FFE, 0xD665A937B4EF2B1F), bits(0x3FBD, 0xDAA375ADB3114883), bits(0x3FFE, 0x8BE472F9776D809B), bits(0xBFBA, 0xD477E8EDBC29C299)},
    // 0.1484375 + 56/128
    {bits(0x3FFE, 0xD54C3441844897FD), bits(0xBFBD, 0xE0F581F3541C8B2D), bits(0x3FFE, 0x8D902565817EE784), bits(0xBFBD, 0xC863865DAFF3FDCD)},
    // 0.1484375 + 57/128
    {bits(0x3FFE, 0xD42F6A1B9F0168CE), bits(0xBFBA, 0xFCE3D09C3726CFB2), bits(0x3FFE, 0x8F39A191B2BA6123), bits(0xBFBD, 0xB80B617C54B80058)},
    // 0.1484375 + 58/128
    {bits(0x3FFE, 0xD30F4F392C357AB0), bits(0x3FBD, 0xCC38BF514FB364CC), bits(0x3FFE, 0x90E0E0D81CA67879), bits(0x3FBD, 0xD992591D518502B8)},
    // 0.1484375 + 59/128
    {bits(0x3FFE, 0xD1EBE81A95EE752E), bits(0x3FBD, 0x9144D79A65ADD246), bits(0x3FFE, 0x9285DC9BC45DD9EA), bits(0x3FBC, 0xF40915EF33967106)},
    // 0.1484375 + 60/128
    {bits(0x3FFE, 0xD0C5394D77222819), bits(0x3FBD, 0xBC4AE6D806AE8E10), bits(0x3FFE, 0x94288E48BD0335FC), bits(0x3FBD, 0x838997A524092F52)},
    // 0.1484375 + 61/128
    {bits(0x3FFE, 0xCF9B476C897C25C6), bits(0xBFBD, 0x80315E45819EE2A1), bits(0x3FFE, 0x95C8EF544210EC0C), bits(0xBFBD, 0xDC76C85AABEC2F5D)},
    // 0.1484375 + 62/128
    {bits(0x3FFE, 0xCE6E171F92F2E27F), bits(0x3FBC, 0xC8894C9FB110376C), bits(0x3FFE, 0x9766F93CD18413A7), bits(0xBFBD, 0xAA07C607207AEA89)},
    // 0.1484375 + 63/128
    {bits(0x3FFE, 0xCD3DAD1B5328A2E4), bits(0x3FBD, 0xB3F327E9EA211034), bits(0x3FFE, 0x9902A58A45E27BED), bits(0x3FBD, 0xD0825684D6CEBDAA)},
    // 0.1484375 + 64/128
    {bits(0x3FFE, 0xCC0A0E21709883A4), bits(0xBFB6, 0xFF6EE1EE5F811C43), bits(0x3FFE, 0x9A9BEDCDF01B38DA), bits(0xBFBD, 0xD81850FBF0FC43AE)},
    // 0.1484375 + 65/128
    {bits(0x3FFE, 0xCAD33F00658FE5E8), bits(0x3FBC, 0x812EF03CE99A839B), bits(0x3FFE, 0x9C32CBA2B14156EF), bits(0x3FB9, 0xA4AD89F0AF32394D)},
    // 0.1484375 + 66/128
    {bits(0x3FFE, 0xC99944936CF48C89), bits(0x3FBB, 0x8FFC9FF3259EEDBD), bits(0x3FFE, 0x9DC738AD14204E69), bits(0xBFBD, 0xCA74FA5E0F4FB34E)},
    // 0.1484375 + 67/128
    {bits(0x3FFE, 0xC85C23C26ED7B6F0), bits(0x3FBB, 0xA77AA3623C94B411), bits(0x3FFE, 0x9F592E9B66A9CF90), bits(0x3FBD, 0xD478F54782033309)},
    // 0.1484375 + 68/128
    {bits(0x3FFE, 0xC71BE181ECD6875D), bits(0xBFBB, 0xE92D4F52FE19AEFC), bits(0x3FFE, 0xA0E8A725D33C828C), bits(0x3FBB, 0x8FD287ECF4D0AFFF)},
    // 0.1484375 + 69/128
    {bits(0x3FFE, 0xC5D882D2EE48030C), bits(0x3FBD, 0xF80FA51D303C6901), bits(0x3FFE, 0xA2759C0E79C35582), bits(0x3FBD, 0xA4F8656ABEA80B83)},
    // 0.1484375 + 70/128
    {bits(0x3FFE, 0xC4920CC2EC38FB89), bits(0x3FBB, 0xD9C413ED844427E3), bits(0x3FFE, 0xA400072188ACF49D), bits(0xBFBC, 0xA53A31F687F1F2E4)},
    // 0.1484375 + 71/128
    {bits(0x3FFE, 0xC348846BBD363134), bits(0xBFBD, 0xE003A802C45D8FCC), bits(0x3FFE, 0xA587E23555BB0808), bits(0x3FBD, 0xDA05738CC59BA526)},
    // 0.1484375 + 72/128
    {bits(0x3FFE, 0xC1FBEEF380E4FFDD), bits(0x3FBD, 0xB4C27D90E45EC880), bits(0x3FFE, 0xA70D272A76A8D4B7), bits(0xBFBC, 0x97C4DBE3B5122DD2)},
    // 0.1484375 + 73/128
    {bits(0x3FFE, 0xC0AC518C8B6AE711), bits(0xBFBD, 0x8B90B8228DE69D4A), bits(0x3FFE, 0xA88FCFEBD9A8DD48), bits(0xBFBB, 0xE861C48830EDE337)},
    // 0.1484375 + 74/128
    {bits(0x3FFE, 0xBF59B17550A44068), bits(0x3FBD, 0xEB2D252CACF9E7C7), bits(0x3FFE, 0xAA0FD66EDDB92123), bits(0x3FBC, 0xB0A14834E446E281)},
    // 0.1484375 + 75/128
    {bits(0x3FFE, 0xBE0413F84F2A771C), bits(0x3FBD, 0xC2928D51197E9B44), bits(0x3FFE, 0xAB8D34B36ACD9872), bits(0x3FBB, 0x8769A1F632EBF1D7)},
    // 0.1484375 + 76/128
    {bits(0x3FFE, 0xBCAB7E6BFB2A14AA), bits(0xBFBD, 0x9DBA7516B912826D), bits(0x3FFE, 0xAD07E4C409D08C50), bits(0xBFBD, 0xB8ADF5089EA7B68F)},
    // 0.1484375 + 77/128
    {bits(0x3FFE, 0xBB4FF632A908F73F), bits(0xBFBC, 0xFAB9F18D1899B12C), bits(0x3FFE, 0xAE7FE0B5FC786B2E), bits(0xBFBD, 0xD323C52A1D7EB6EF)},
    // 0.1484375 + 78/128
    {bits(0x3FFE, 0xB9F180BA77DD0751), bits(0x3FBD, 0xC51C26B52A105320), bits(0x3FFE, 0xAFF522A954F2BA17), bits(0xBFBC, 0x988408EFA4730286)},
    // 0.1484375 + 79/128
    {bits(0x3FFE, 0xB890237D3BB3C285), bits(0xBFBD, 0x93D6BF58DFD280BE), bits(0x3FFE, 0xB167A4C90D63C424), bits(0x3FBD, 0x99EA9276F98477A8)},
    // 0.1484375 + 80/128
    {bits(0x3FFE, 0xB72BE40067AAF2C0), bits(0x3FBD, 0xA1B7B6F42987AFAA), bits(0x3FFE, 0xB2D7614B1F3AAA25), bits(0xBFBC, 0x834A477D62078D70)},
    // 0.1484375 + 81/128
    {bits(0x3FFE, 0xB5C4C7D4F7DAE916), bits(0xBFBD, 0xA70F266169CB6CE6), bits(0x3FFE, 0xB44452709A597529), bits(0x3FB9, 0xB226ECA8694B3A22)},
    // 0.1484375 + 82/128
    {bits(0x3FFE, 0xB45AD4975B1294CB), bits(0xBFBC, 0x8D6CC2FC4DC37566), bits(0x3FFE, 0xB5AE7285BC10CF51), bits(0x3FBD, 0xAEA708FD1F16F462)},
};
// Column indices into a row of SinCosTable: cos h and its rest, then sin h and its rest.
constexpr int CosHi = 0, CosLo = 1, SinHi = 2, SinLo = 3;

// Below this |x| the kernels use the Sin and Cos polynomials directly; from it up, they use a
// table row with the SmallSin and SmallCos polynomials.
const X TableStart = 0.1484375;            // the first h, where the table takes over
// Lowering by half a table step (1/256) makes 128 * (|x| - TableOffset) equal 128 * (|x| -
// TableStart) + 0.5. Truncating it therefore picks the nearest h and leaves |x| - h within 1/256,
// the range of SmallSin and SmallCos.
const X TableOffset = 0.1484375 - 1.0 / 256;  // h's index is 128 (|x| - this)

// The table's index of |x| on TableStart..pi/4: C's (int) of a positive
// value, the nearest integer taken one down when above it.
int tableIndex(X absx) {
  // For |x| up to pi/4, v stays at about 82.03 or less, so the index falls within the 83 rows.
  // With |x| = TableStart + 1/128 + 0.001, v = 1 + 0.128 + 0.5 = 1.628.
  const X v = 128 * (absx - TableOffset);
  // Rounds to nearest, ties to even; for v = 1.628 this gives 2, which is above v, so the index
  // taken is 1.
  const long long n = llrintl(v);
  return static_cast<int>(X(n) > v ? n - 1 : n);
}

// __kernel_sinl: the sine of x + y, |x| up to pi/4, y the rest of a
// reduction when iy.
X kernelSin(X x, X y, bool iy) {
  // The table path works on |x| and negates the result for negative x.
  const X absx = fabsl(x);
  if (absx < TableStart) {
    // Below 2^-33, x^3/6 is under 2^-66 times |x|, less than half a unit in the last place of a
    // 64-bit significand, so sin x rounds to x.
    if (absx < X(0x1p-33)) return x;
    const X z = x * x;
    // The correction x^3 * P(x^2) is formed first and added to x last, so x's bits stay intact
    // until the final rounding.
    return x + (x * (z * horner(z, Sin)));
  }
  const int index = tableIndex(absx);
  // index / 128.0 is exact in double, and its sum with TableStart is exact in extended, so h is
  // exactly a table point.
  const X h = TableStart + X(index / 128.0);
  // l is the argument's distance from h. With iy the argument is x + y, and y takes x's sign flip
  // too. y is then joined to the small difference absx - h, written as -(h - absx), so its bits
  // are not lost in a larger sum.
  const X l = iy ? (x < 0 ? -y : y) - (h - absx) : absx - h;
  const X z = l * l;
  // sin l and cos l - 1 are the small terms of the addition formulas; keeping cos l - 1 rather
  // than cos l keeps the bits of that small value.
  const X sinL = l * horner(z, SmallSin);
  const X cosLm1 = z * horner(z, SmallCos);
  const X(&t)[4] = SinCosTable[index];
  // sin(h + l) = sin h cos l + cos h sin l, written as sin h plus small terms: the rest of sin h,
  // sin h times (cos l - 1), and cos h times sin l. The small terms are summed among themselves
  // before joining the large part. The rest of cos h is not used.
  const X s = t[SinHi] + (t[SinLo] + (t[SinHi] * cosLm1) + (t[CosHi] * sinL));
  return x < 0 ? -s : s;
}

// __kernel_cosl: the cosine of x + y, |x| up to pi/4.
X kernelCos(X x, X y) {
  // The cosine is even, so both parts change sign together. Testing the sign bit flips a negative
  // zero too.
  if ((x.signExponent() & 0x8000) != 0) {
    x = -x;
    y = -y;
  }
  if (x < TableStart) {
    // Below 2^-33, x^2/2 is under 2^-67, less than half a unit in the last place of 1, so the
    // cosine rounds to 1.
    if (x < X(0x1p-33)) return One;
    const X z = x * x;
    return One + (z * horner(z, Cos));
  }
  const int index = tableIndex(x);
  const X h = TableStart + X(index / 128.0);
  // As in kernelSin with iy: y joined to the exact small difference x - h.
  const X l = y - (h - x);
  const X z = l * l;
  const X sinL = l * horner(z, SmallSin);
  const X cosLm1 = z * horner(z, SmallCos);
  const X(&t)[4] = SinCosTable[index];
  // cos(h + l) = cos h cos l - sin h sin l, written as cos h plus its rest, minus sin h sin l,
  // plus cos h (cos l - 1). The small terms are combined before the large one.
  return t[CosHi] + (t[CosLo] - (t[SinHi] * sinL - t[CosHi] * cosLm1));
}

// Both results of one reduction, so the sine and cosine of the same x share it.
struct SinCos {
  X sin, cos;
};

// __sincosl.
SinCos sinCos(X x) {
  // A biased exponent below 0x3FFE means |x| < 0.5. At 0x3FFE, |x| lies in 0.5..1, and its top 32
  // significand bits are compared with those of pi (exponent 0x4000), which amounts to comparing
  // |x| with pi/4. Up to about pi/4 the kernels take x as it is, without reduction.
  const int biased = x.signExponent() & 0x7FFF;
  const auto high = static_cast<std::uint32_t>(x.significand() >> 32);
  if (biased < 0x3FFE || (biased == 0x3FFE && high <= 0xC90FDAA2)) return {kernelSin(x, 0, false), kernelCos(x, 0)};
  // An all-ones exponent marks an infinity or NaN; x - x is NaN for both, for the sine and the
  // cosine alike.
  if (biased == 0x7FFF) return {x - x, x - x};
  X y[2];
  // Computes sin(r + n pi/2) and cos(r + n pi/2) from n's last two bits, with r = y[0] + y[1]. For
  // n & 3 = 1 the sine is cos r and the cosine is -sin r; for 2 both negate; for 3 the sine is
  // -cos r and the cosine is sin r. For example, x = pi/2 + 0.1 gives n = 1 and r ≈ 0.1, so sin x
  // = cos 0.1.
  const int n = remainderByHalfPi(x, y);
  switch (n & 3) {
    case 0: return {kernelSin(y[0], y[1], true), kernelCos(y[0], y[1])};
    case 1: return {kernelCos(y[0], y[1]), -kernelSin(y[0], y[1], true)};
    case 2: return {-kernelSin(y[0], y[1], true), -kernelCos(y[0], y[1])};
    default: return {-kernelCos(y[0], y[1]), kernelSin(y[0], y[1], true)};
  }
}

}  // namespace

// The sine and cosine of SoftExtended in the yabane namespace, which finProjectionIn calls by
// these names. Each call runs the whole reduction and discards the other result.
SoftExtended sinl(SoftExtended x) { return sinCos(x).sin; }
SoftExtended cosl(SoftExtended x) { return sinCos(x).cos; }

}  // namespace yabane
